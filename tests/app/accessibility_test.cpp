// The window to assistive technology and under other themes: its role, the
// names of its controls, the helper lists kept out, text colours that read
// on the backgrounds the window fixes, and a start inside the screen.
#include <QAccessible>
#include <QPalette>

#include "app/accessibility.h"
#include "app/on_screen.h"
#include "app/readable_colours.h"
#include "tests/app/shown_window.h"

namespace qs_test {
namespace {

// Walks the accessibility tree instead of the widget tree, so a control counts only if assistive
// technology can reach it. The expected list fixes the order of the children as well as their
// names, so a reordered, added or dropped control fails here.
TEST_F(Shown, WindowIsANamedWindowWithoutTheHelperLists) {
    ASSERT_NO_FATAL_FAILURE(show());
    QAccessibleInterface* w = QAccessible::queryAccessibleInterface(&window());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->role(), QAccessible::Window);
    EXPECT_EQ(w->text(QAccessible::Name), QStringLiteral("QUVEX Skins"));
    QStringList children;
    for (int i = 0; i < w->childCount(); ++i) children << w->child(i)->object()->objectName();
    EXPECT_EQ(children, (QStringList{"Drive1", "Dir1", "Command1", "Command2", "CheckStatus",
                                     "Image1", "Picture1", "Frame1"}));
    // The list above covers object names only; this asks the window's interface about each helper
    // widget itself, and -1 means it is not a child.
    for (const char* helper : {"File1", "Dir2"}) {
        EXPECT_EQ(w->indexOfChild(QAccessible::queryAccessibleInterface(widget(helper))), -1)
            << helper;
    }
}

struct Naming {
    const char* control;
    QAccessible::Role role;
    const char* name;
};

// GoogleTest prints a parameter through this operator, so a failing case shows the control's name
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Naming& n) {
    return os << n.control;
}

// Each control name finds the widget and also becomes the test's name suffix, so entries must be
// unique and hold only characters GoogleTest accepts in a name.
const Naming kNamings[] = {
    {"Drive1", QAccessible::ComboBox, "Drive"},
    {"Dir1", QAccessible::List, "Folders"},
    {"Command1", QAccessible::Button, "OK"},
    {"Command2", QAccessible::Button, "Exit"},
    {"Image1", QAccessible::Graphic, "Skin preview"},
    {"Picture1", QAccessible::Button, "About"},
    {"Frame1", QAccessible::Pane, "About QUVEX Skins"},
    {"Picture5", QAccessible::Button, "Close About"},
    {"Picture22", QAccessible::Graphic, "Portrait"},
};

class Names : public Shown, public ::testing::WithParamInterface<Naming> {};

TEST_P(Names, RoleAndName) {
    ASSERT_NO_FATAL_FAILURE(show());
    QAccessibleInterface* control =
        QAccessible::queryAccessibleInterface(widget(GetParam().control));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->role(), GetParam().role);
    EXPECT_EQ(control->text(QAccessible::Name), QString::fromUtf8(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Controls, Names, ::testing::ValuesIn(kNamings),
                         [](const auto& p) { return std::string(p.param.control); });

// The presses go through the accessibility action interface, with no mouse events. The panel is
// checked straight after each press without waiting, so the action must take effect before
// doAction returns. The order matters: the second half needs the panel that the first half opened.
TEST_F(Shown, PressOnTheAboutPicturesOpensAndClosesThePanel) {
    ASSERT_NO_FATAL_FAILURE(show());
    const QString press = QAccessibleActionInterface::pressAction();
    QAccessible::queryAccessibleInterface(widget("Picture1"))->actionInterface()->doAction(press);
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(panel()->y(), 0);
    QAccessible::queryAccessibleInterface(widget("Picture5"))->actionInterface()->doAction(press);
    EXPECT_FALSE(panel()->isVisible());
}

// --- colours -----------------------------------------------------------

TEST(Contrast, RatiosOfKnownPairs) {
    struct Case {
        QColor a, b;
        double ratio;
    };
    // The ratio is (lighter + 0.05) / (darker + 0.05) on relative luminance. White on black gives
    // 1.05 / 0.05 = 21, and red, with luminance 0.2126, gives 1.05 / 0.2626, about 4.0. The
    // swapped first pair shows that argument order does not matter, and equal colours give 1.
    const Case cases[] = {{Qt::black, Qt::white, 21.0},
                          {Qt::white, Qt::black, 21.0},
                          {QColor(0xFF, 0, 0), Qt::white, 4.0},
                          {QColor(0xC0, 0xC0, 0xFF), Qt::white, 1.72},
                          {QColor(0x77, 0x77, 0x77), QColor(0x77, 0x77, 0x77), 1.0}};
    for (const Case& c : cases)
        EXPECT_NEAR(app::contrastRatio(c.a, c.b), c.ratio, 0.01)
            << c.a.name().toStdString() << c.b.name().toStdString();
}

// The window built under a dark theme.
class DarkTheme : public Shown {
  protected:
    void SetUp() override {
        // The palette belongs to the whole application, so it is saved before the change and put
        // back in TearDown; otherwise later tests in this process would run dark.
        saved_ = QApplication::palette();
        QPalette dark = saved_;
        // A palette keeps separate colours for each group, so all three are set; otherwise a
        // disabled or inactive control would keep the saved theme's colours.
        for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            dark.setColor(g, QPalette::Window, QColor(0x35, 0x35, 0x35));
            dark.setColor(g, QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
            dark.setColor(g, QPalette::Button, QColor(0x40, 0x40, 0x40));
            for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                dark.setColor(g, role, Qt::white);
        }
        QApplication::setPalette(dark);
        // Runs after setPalette so that the fixture's own set-up already sees the dark palette.
        Shown::SetUp();
    }
    void TearDown() override { QApplication::setPalette(saved_); }

    QPalette saved_;
};

TEST_F(DarkTheme, TextOnTheWindowsOwnBackgroundsReads) {
    ASSERT_NO_FATAL_FAILURE(show());
    for (const char* list : {"Drive1", "Dir1"}) {
        const QPalette p = widget(list)->palette();
        // 4.5 is the WCAG AA minimum contrast for normal-size text.
        EXPECT_GE(app::contrastRatio(p.color(QPalette::Text), p.color(QPalette::Base)), 4.5)
            << list;
    }
    // The new variable's name is already in scope in its own initializer, so this-> is needed to
    // reach the fixture's window().
    const QPalette window = this->window().palette();
    EXPECT_GE(
        app::contrastRatio(window.color(QPalette::WindowText), window.color(QPalette::Window)),
        4.5);
    // Fusion paints OK's fixed grey, so its caption turns dark.
    EXPECT_GE(
        app::contrastRatio(ok()->palette().color(QPalette::ButtonText), QColor(0xE0, 0xE0, 0xE0)),
        4.5);
    // The credit line keeps its red; the theme's dark fill gives way to the panel's grey.
    const QPalette credit = widget("Label1")->palette();
    // Compared by exact colour because this pair would miss the 4.5 limit: red on this grey
    // reaches only about 3.0.
    EXPECT_EQ(credit.color(QPalette::WindowText), QColor(0xFF, 0, 0));
    EXPECT_EQ(credit.color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(widget("Label17")->palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST_F(DarkTheme, TheFolderNamesOnScreenAreDark) {
    ASSERT_NO_FATAL_FAILURE(show());
    // The darkest pixel of the list's text column is its text colour.
    const QImage shot = widget("Dir1")->grab().toImage();
    // Starts at the brightest possible value, so if no pixel were scanned the check below would
    // fail. The scan leaves out the left third and the last 20 columns, so dark pixels there
    // cannot decide the result.
    float darkest = 1.0F;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = shot.width() / 3; x < shot.width() - 20; ++x)
            darkest = std::min(darkest, shot.pixelColor(x, y).valueF());
    EXPECT_LT(darkest, 0.2F);
}

// --- where the window starts ------------------------------------------------

TEST(OnScreen, MovedTheLeastIntoTheArea) {
    struct Case {
        QRect frame;
        QPoint want;
    };
    // With this area, the first frame's left edge becomes 640 - 469 = 171, and the third's top
    // becomes 480 - 100 = 380.
    const QRect area(0, 0, 640, 480);
    const Case cases[] = {
        {{244, 184, 469, 228}, {171, 184}},  // off the right: moved left only
        {{100, 100, 200, 100}, {100, 100}},  // fits: stays
        {{-30, 400, 200, 100}, {0, 380}},    // off the left and the bottom
        {{10, 10, 700, 500}, {0, 0}},        // larger: its top-left corner shows
        {{440, 380, 200, 100}, {440, 380}},  // touching the corner fits
    };
    for (const Case& c : cases) EXPECT_EQ(app::insideArea(c.frame, area), c.want) << c.frame.x();
    // An area that does not start at 0,0 shows that the result is relative to the area's own
    // corner.
    EXPECT_EQ(app::insideArea({0, 0, 50, 50}, QRect(100, 20, 300, 300)), QPoint(100, 20));
}

TEST_F(Shown, KeepOnScreenMovesButNeverResizes) {
    const QRect area = window().screen()->availableGeometry();
    // Leaves only about 10 pixels of the window inside the area at its bottom right corner, so it
    // has to be moved on both axes.
    window().move(area.right() - 10, area.bottom() - 10);
    const QSize size = window().size();
    app::keepOnScreen(window());
    EXPECT_TRUE(area.contains(window().frameGeometry())) << window().frameGeometry().x();
    EXPECT_EQ(window().size(), size);
    // Second half: a window that already fits must stay where it is, not be pulled to the corner.
    // This needs a screen with room for the window plus the 5 pixel offset.
    window().move(area.topLeft() + QPoint(5, 5));
    app::keepOnScreen(window());
    EXPECT_EQ(window().pos(), area.topLeft() + QPoint(5, 5));
}

}  // namespace
}  // namespace qs_test
