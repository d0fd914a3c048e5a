// The real window's layout: where every control sits, its caption, colours,
// fonts and pictures.

#include "tests/app/shown_window.h"

namespace qs_test {
namespace {

// --- layout ------------------------------------------------------------

struct Place {
    const char* name;
    const char* parent;
    QRect want;      // in pixels, relative to the parent
    bool sizeIsOwn;  // sized to its picture or text: only the position is laid out
    bool hidden;
};

// GoogleTest prints a row through this operator, so a failure names the control instead of dumping
// the struct's bytes.
std::ostream& operator<<(std::ostream& os, const Place& r) {
    return os << r.name;
}

// Positions and sizes are in twips, and pxRect rounds each of the four numbers by itself: Drive1
// at 400, 340, 2415, 315 becomes 27, 23, 161, 21 pixels. The three pictures have their sizes in
// pixels already, so only their positions go through px.
const Place kPlaces[] = {
    {"Drive1", "Fskins", pxRect(400, 340, 2415, 315), false, false},
    {"Dir1", "Fskins", pxRect(400, 820, 2415, 2055), false, false},
    {"Command1", "Fskins", pxRect(3240, 840, 855, 495), false, false},
    {"Command2", "Fskins", pxRect(3240, 1680, 855, 495), false, false},
    {"Image1", "Fskins", pxRect(5000, 140, 1500, 3000), false, false},
    {"CheckStatus", "Fskins", pxRect(400, 2895, 4500, 270), false, false},
    {"File1", "Fskins", pxRect(9500, 340, 2100, 2595), false, true},
    {"Dir2", "Fskins", pxRect(9000, 5000, 2415, 2055), false, true},
    {"Picture1", "Fskins", QRect(px(3465), px(2430), 20, 20), false, false},
    {"Frame1", "Fskins", pxRect(30, 4000, 6980, 3300), false, true},
    {"Picture5", "Frame1", QRect(px(6660), px(180), 13, 13), false, false},
    {"Picture22", "Frame1", QRect(px(1500), px(1590), 48, 48), false, false},
    {"Lang", "Frame1", pxRect(105, 180, 795, 240), true, false},
    {"Label2", "Frame1", pxRect(1400, 795, 2715, 435), true, false},
    {"Label18", "Frame1", pxRect(4110, 885, 1920, 330), false, false},
    {"Label17", "Frame1", pxRect(2200, 1860, 3495, 300), false, false},
    {"Label1", "Frame1", pxRect(1170, 2625, 4440, 255), false, false},
};

// Shown already derives from ::testing::Test, so the row comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class Layout : public Shown, public ::testing::WithParamInterface<Place> {};

TEST_P(Layout, EachControlWhereItBelongs) {
    // The ASSERTs inside show() return from show() alone, so this wrapper is what stops the test
    // when the window never comes up.
    ASSERT_NO_FATAL_FAILURE(show());
    const Place& p = GetParam();
    QWidget* w = widget(p.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget()->objectName().toStdString(), p.parent);
    // For such a row the width and height in the table are not compared. Lang is checked only for
    // its corner, 105 and 180 twips, which is (7, 12).
    if (p.sizeIsOwn) {
        // A label of the About panel is fitted to its text when the panel opens.
        if (w->parentWidget() == panel()) panel()->show();
        EXPECT_EQ(w->pos(), p.want.topLeft());
        EXPECT_EQ(w->size(), w->sizeHint());  // fits its text
    } else {
        EXPECT_EQ(w->geometry(), p.want);
    }
    // isHidden() reads the control's own flag, not what is on screen: Picture5 counts as shown
    // although its parent Frame1 is hidden.
    EXPECT_EQ(w->isHidden(), p.hidden);
}

// The control's name ends the test's name, so names in the table must be unique and hold only
// characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Controls, Layout, ::testing::ValuesIn(kPlaces),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Shown, WindowCaptionSizeAndPlace) {
    ASSERT_NO_FATAL_FAILURE(show());
    EXPECT_EQ(window().windowTitle(), QStringLiteral("QUVEX Skins"));
    // Outer 7155 x 3855 less the classic fixed frame (2 x 60 wide, 375 + 60 high).
    const QSize client(px(7155 - 120), px(3855 - 435));
    // The client area comes to 469 x 228 pixels. Equal minimum and maximum sizes keep the user
    // from resizing it.
    EXPECT_EQ(window().size(), client);
    EXPECT_EQ(window().minimumSize(), client);
    EXPECT_EQ(window().maximumSize(), client);
    // geometry() leaves out the window frame, so this is the corner of the client area: (244,
    // 184).
    EXPECT_EQ(window().geometry().topLeft(), QPoint(px(3660), px(2760)));
    const Qt::WindowFlags flags = window().windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    const QList<QSize> icons = window().windowIcon().availableSizes();
    for (int side : {16, 24, 32}) EXPECT_TRUE(icons.contains(QSize(side, side))) << side;
    // The parked panel lies wholly below what is left of the client area.
    EXPECT_GE(panel()->y(), window().height());
}

TEST_F(Shown, BackgroundColours) {
    ASSERT_NO_FATAL_FAILURE(show());
    const QColor lists(0xC0, 0xC0, 0xFF), grey(0xE0, 0xE0, 0xE0);
    for (const char* name : {"Drive1", "Dir1", "File1", "Dir2"})
        EXPECT_EQ(widget(name)->palette().color(QPalette::Base), lists) << name;
    EXPECT_EQ(ok()->palette().color(QPalette::Button), grey);
    EXPECT_EQ(panel()->palette().color(QPalette::Window), grey);
    EXPECT_TRUE(panel()->autoFillBackground());
    EXPECT_EQ(window().palette().color(QPalette::Window), QColor(Qt::white));

    // The palettes above only say which colours were asked for; a grab of the window shows that
    // they are really painted.
    const QImage shot = window().grab().toImage();
    // No control reaches this point: the leftmost shown one starts at x = 27 and the topmost at y
    // = 9.
    EXPECT_EQ(shot.pixelColor(3, 3), QColor(Qt::white));
    // Ten pixels in from the list's lower left corner, past its border.
    const QPoint inDir = widget("Dir1")->geometry().bottomLeft() + QPoint(10, -10);
    EXPECT_EQ(shot.pixelColor(inDir), lists);
}

struct Text {
    const char* name;
    const char* text;  // nullptr: ours to choose, only not empty
    const char* family;
    double points;
    bool bold;
    QColor colour;
    bool centred;
    // Whether the label paints its own background instead of letting the panel show through.
    bool filled;
};

std::ostream& operator<<(std::ostream& os, const Text& r) {
    return os << r.name;
}

const QColor kRed(0xFF, 0, 0);

const Text kTexts[] = {
    {"Lang", "About...", "MS Sans Serif", 9.75, true, Qt::black, false, false},
    {"Label2", "Skins for QUVEX", "Arial", 18, true, kRed, true, false},
    {"Label18", "Version 2", "MS Sans Serif", 12, false, Qt::black, true, false},
    {"Label17", nullptr, "MS Sans Serif", 8.25, true, Qt::black, true, false},
    {"Label1", nullptr, "MS Sans Serif", 8.25, true, kRed, true, true},
};

class Texts : public Shown, public ::testing::WithParamInterface<Text> {};

TEST_P(Texts, FontColourAndFill) {
    // As the user sees them: with the panel open.
    ASSERT_NO_FATAL_FAILURE(show());
    // Labels sized to their text are fitted when the panel opens, so the width check at the end
    // means something only after this.
    window().showAbout();
    const Text& t = GetParam();
    auto* label = run_.control<controls::Label>(t.name);
    ASSERT_NE(label, nullptr);
    if (t.text != nullptr) {
        EXPECT_EQ(label->text(), QString::fromUtf8(t.text));
    } else {
        EXPECT_FALSE(label->text().trimmed().isEmpty());
    }
    // Qt may draw another family; the one asked for is kept.
    EXPECT_EQ(label->font().family(), QString::fromLatin1(t.family));
    // Sizes such as 8.25 and 9.75 are not whole, so the floating-point getter is needed.
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), t.points);
    EXPECT_EQ(label->font().bold(), t.bold);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), t.colour);
    // alignment() also carries the vertical flags; the mask leaves only the horizontal part to
    // compare.
    EXPECT_EQ((label->alignment() & Qt::AlignHorizontal_Mask) == Qt::AlignHCenter, t.centred);
    EXPECT_EQ(label->autoFillBackground(), t.filled);
    if (t.filled) {
        EXPECT_EQ(label->palette().color(QPalette::Window),
                  QApplication::palette().color(QPalette::Button));
    }
    // Neither Tab nor a click may move the keyboard focus to a label.
    EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
}

INSTANTIATE_TEST_SUITE_P(Labels, Texts, ::testing::ValuesIn(kTexts),
                         [](const auto& p) { return std::string(p.param.name); });

// The window is never shown here: SetUp has already started the program, and these properties do
// not depend on being visible.
TEST_F(Shown, AboutPicturesAndTheControlArrayIndex) {
    // Asking for a property that was never set gives an invalid QVariant, which fails this
    // comparison too.
    EXPECT_EQ(widget("Lang")->property("Index"), QVariant(12));
    const std::pair<const char*, int> pictures[] = {
        {"Picture1", 20}, {"Picture5", 13}, {"Picture22", 48}};
    for (const auto& [name, side] : pictures) {
        auto* p = run_.control<controls::Picture>(name);
        // The picture's own size, no frame and auto-size together make the control as large as its
        // picture, which is why kPlaces gives the same 20, 13 and 48 pixels.
        EXPECT_EQ(p->pixmap().size(), QSize(side, side)) << name;
        EXPECT_EQ(p->frameWidth(), 0) << name;
        EXPECT_TRUE(p->autoSize()) << name;
    }
}

}  // namespace
}  // namespace qs_test
