// The real window's layout, the About panel and the keyboard: where every
// control sits, what the panel covers, the tab order, mnemonics, Enter, Esc.
//
// Offscreen, the window can be shown, exposed and made active, so focus, Tab
// and Alt+letter shortcuts behave as on a desktop. There is no window
// manager: the frame is the offscreen platform's own 2 px margin, not the one
// the window sizes itself for, so only the client area is checked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "controls/dir_list.h"
#include "controls/drive_list.h"
#include "controls/file_list.h"
#include "controls/image_view.h"
#include "controls/label.h"
#include "controls/panel.h"
#include "controls/picture.h"
#include "controls/push_button.h"
#include "tests/app/window_fixture.h"

namespace qs_test {
namespace {

const std::string kBlue = "D:\\Calc\\quvex\\skins\\blue";

// 15 twips to a pixel, to the nearest pixel.
int px(int twips) {
    return static_cast<int>(std::lround(twips / 15.0));
}
QRect pxRect(int left, int top, int width, int height) {
    return {px(left), px(top), px(width), px(height)};
}

// Program in D:\Calc\quvex\skins without settings (BmpDir D:\Calc\quvex\bmps),
// started from C:\work; skins\blue holds a skin.
class Shown : public ::testing::Test {
  protected:
    void SetUp() override {
        skins_ = run_.host("d:/Calc/quvex/skins");
        bmps_ = run_.host("d:/Calc/quvex/bmps");
        TempPrefix::writeBmp(skins_ / "blue" / "a.bmp", 2, 2, 0x0000FF);
        TempPrefix::writeBmp(skins_ / "blue" / "ti59-6.bmp", 4, 8, 0x00FF00);
        TempPrefix::writeBmp(bmps_ / "ti59-6.bmp", 4, 8, 0xFF0000);
        run_.start(skins_, TempPrefix::makeFolder(run_.host("c:/work")));
    }

    // Shows and activates the window, with OK enabled by opening blue or not.
    void show(bool openBlue = true) {
        if (openBlue) {
            ASSERT_TRUE(dir()->setPath(kBlue).ok());
        }
        window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }

    app::Fskins& window() { return run_.window(); }
    QWidget* widget(const char* name) { return run_.control<QWidget>(name); }
    controls::DirList* dir() { return run_.control<controls::DirList>("Dir1"); }
    controls::Panel* panel() { return run_.control<controls::Panel>("Frame1"); }
    controls::PushButton* ok() { return run_.control<controls::PushButton>("Command1"); }

    std::string focused() const {
        QWidget* w = QApplication::focusWidget();
        return w == nullptr ? "(none)" : w->objectName().toStdString();
    }

    // Everything the panel must leave alone.
    std::map<std::string, std::string> state() {
        std::map<std::string, std::string> s;
        s["ok"] = ok()->isEnabled() ? "on" : "off";
        s["dir"] = dir()->path() + " @" + std::to_string(dir()->listIndex());
        s["files"] = run_.control<controls::FileList>("File1")->path();
        s["drive"] = std::string(1, run_.control<controls::DriveList>("Drive1")->drive());
        s["preview"] = run_.control<controls::ImageView>("Image1")->source();
        s["window"] = window().isVisible() ? "shown" : "closed";
        s["messages"] = run_.messages().join('\n').toStdString();
        // Our controls only (Qt's inner parts have no name or a "qt_" one);
        // the panel's children show and hide with it, so their own flag counts.
        for (QWidget* w : window().findChildren<QWidget*>()) {
            const QString name = w->objectName();
            if (name.isEmpty() || name.startsWith(QStringLiteral("qt_")) || w == panel()) continue;
            const QRect g = w->geometry();
            s[w->objectName().toStdString()] = QStringLiteral("%1,%2 %3x%4 %5")
                                                   .arg(g.x())
                                                   .arg(g.y())
                                                   .arg(g.width())
                                                   .arg(g.height())
                                                   .arg(w->isHidden() ? "hidden" : "shown")
                                                   .toStdString();
        }
        return s;
    }

    WindowRun run_;
    fs::path skins_, bmps_;
};

// --- the panel ---------------------------------------------------------

enum class Act { ClickOpen, ClickClose, SlotOpen, SlotClose };

struct PanelRow {
    const char* name;
    std::vector<Act> acts;
    bool open;
    bool moved;  // ever opened: top 0, else still parked below the client area
};

std::ostream& operator<<(std::ostream& os, const PanelRow& r) {
    return os << r.name;
}

const PanelRow kPanelRows[] = {
    {"open_twice_by_click", {Act::ClickOpen, Act::ClickOpen}, true, true},
    {"open_twice_by_slot", {Act::SlotOpen, Act::SlotOpen}, true, true},
    {"close_twice_by_click", {Act::ClickOpen, Act::ClickClose, Act::ClickClose}, false, true},
    {"close_twice_by_slot", {Act::SlotOpen, Act::SlotClose, Act::SlotClose}, false, true},
    {"close_never_opened", {Act::SlotClose}, false, false},
    {"open_close_open", {Act::ClickOpen, Act::ClickClose, Act::ClickOpen}, true, true},
};

class PanelActs : public Shown, public ::testing::WithParamInterface<PanelRow> {};

TEST_P(PanelActs, OnlyShowHideAndMoveThePanel) {
    ASSERT_NO_FATAL_FAILURE(show());
    const auto before = state();
    const QSize size = panel()->size();
    for (Act act : GetParam().acts) {
        switch (act) {
            case Act::ClickOpen:
                QTest::mouseClick(widget("Picture1"), Qt::LeftButton, {}, QPoint(5, 5));
                break;
            case Act::ClickClose:
                QTest::mouseClick(widget("Picture5"), Qt::LeftButton, {}, QPoint(5, 5));
                break;
            case Act::SlotOpen:
                window().Picture1_Click();
                break;
            case Act::SlotClose:
                window().Picture5_Click();
                break;
        }
    }
    EXPECT_EQ(panel()->isVisible(), GetParam().open);
    EXPECT_EQ(panel()->pos(), QPoint(px(30), GetParam().moved ? 0 : px(4000)));
    EXPECT_EQ(panel()->size(), size);
    EXPECT_EQ(state(), before);
}

INSTANTIATE_TEST_SUITE_P(Rows, PanelActs, ::testing::ValuesIn(kPanelRows),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Shown, PanelLiesAboveEveryOtherControl) {
    ASSERT_NO_FATAL_FAILURE(show());
    const char* covered[] = {"Drive1", "Dir1", "Command1", "Command2", "Image1", "Picture1"};
    for (const char* name : covered) {
        const QPoint centre = widget(name)->geometry().center();
        QWidget* hit = window().childAt(centre);
        EXPECT_TRUE(hit == widget(name) || widget(name)->isAncestorOf(hit)) << name;
    }
    window().Picture1_Click();
    for (const char* name : covered) {
        const QPoint centre = widget(name)->geometry().center();
        QWidget* hit = window().childAt(centre);
        EXPECT_TRUE(hit == panel() || panel()->isAncestorOf(hit)) << name;
    }
    // What a user sees: the panel's grey where the directory list was.
    const QPoint inDir = widget("Dir1")->geometry().bottomLeft() + QPoint(10, -10);
    EXPECT_EQ(window().grab().toImage().pixelColor(inDir), QColor(0xE0, 0xE0, 0xE0));
}

TEST_F(Shown, CoveredControlsCannotBeClickedButThePanelsCrossCan) {
    ASSERT_NO_FATAL_FAILURE(show());
    QWindow* screen = window().windowHandle();
    const QPoint exitAt = widget("Command2")->geometry().center();
    window().Picture1_Click();

    QTest::mouseClick(screen, Qt::LeftButton, {}, exitAt);
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(panel()->isVisible());

    const QPoint crossAt = widget("Picture5")->mapTo(&window(), QPoint(6, 6));
    QTest::mouseClick(screen, Qt::LeftButton, {}, crossAt);
    EXPECT_FALSE(panel()->isVisible());

    QTest::mouseClick(screen, Qt::LeftButton, {}, exitAt);  // uncovered: Exit
    EXPECT_FALSE(window().isVisible());
}

// --- layout ------------------------------------------------------------

struct Place {
    const char* name;
    const char* parent;
    QRect want;      // in pixels, relative to the parent
    bool sizeIsOwn;  // sized to its picture or text: only the position is laid out
    bool hidden;
};

std::ostream& operator<<(std::ostream& os, const Place& r) {
    return os << r.name;
}

const Place kPlaces[] = {
    {"Drive1", "Fskins", pxRect(400, 340, 2415, 315), false, false},
    {"Dir1", "Fskins", pxRect(400, 820, 2415, 2055), false, false},
    {"Command1", "Fskins", pxRect(3240, 840, 855, 495), false, false},
    {"Command2", "Fskins", pxRect(3240, 1680, 855, 495), false, false},
    {"Image1", "Fskins", pxRect(5000, 140, 1500, 3000), false, false},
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

class Layout : public Shown, public ::testing::WithParamInterface<Place> {};

TEST_P(Layout, EachControlWhereItBelongs) {
    ASSERT_NO_FATAL_FAILURE(show());
    const Place& p = GetParam();
    QWidget* w = widget(p.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget()->objectName().toStdString(), p.parent);
    if (p.sizeIsOwn) {
        EXPECT_EQ(w->pos(), p.want.topLeft());
        EXPECT_EQ(w->size(), w->sizeHint());  // fits its text
    } else {
        EXPECT_EQ(w->geometry(), p.want);
    }
    EXPECT_EQ(w->isHidden(), p.hidden);
}

INSTANTIATE_TEST_SUITE_P(Controls, Layout, ::testing::ValuesIn(kPlaces),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Shown, WindowCaptionSizeAndPlace) {
    ASSERT_NO_FATAL_FAILURE(show());
    EXPECT_EQ(window().windowTitle(), QStringLiteral("QUVEX Skins"));
    // Outer 7155 x 3855 less the classic fixed frame (2 x 60 wide, 375 + 60 high).
    const QSize client(px(7155 - 120), px(3855 - 435));
    EXPECT_EQ(window().size(), client);
    EXPECT_EQ(window().minimumSize(), client);
    EXPECT_EQ(window().maximumSize(), client);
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

    const QImage shot = window().grab().toImage();
    EXPECT_EQ(shot.pixelColor(3, 3), QColor(Qt::white));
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
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), t.points);
    EXPECT_EQ(label->font().bold(), t.bold);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), t.colour);
    EXPECT_EQ((label->alignment() & Qt::AlignHorizontal_Mask) == Qt::AlignHCenter, t.centred);
    EXPECT_EQ(label->autoFillBackground(), t.filled);
    if (t.filled) {
        EXPECT_EQ(label->palette().color(QPalette::Window),
                  QApplication::palette().color(QPalette::Button));
    }
    EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
}

INSTANTIATE_TEST_SUITE_P(Labels, Texts, ::testing::ValuesIn(kTexts),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Shown, AboutPicturesAndTheControlArrayIndex) {
    EXPECT_EQ(widget("Lang")->property("Index"), QVariant(12));
    const std::pair<const char*, int> pictures[] = {
        {"Picture1", 20}, {"Picture5", 13}, {"Picture22", 48}};
    for (const auto& [name, side] : pictures) {
        auto* p = run_.control<controls::Picture>(name);
        EXPECT_EQ(p->pixmap().size(), QSize(side, side)) << name;
        EXPECT_EQ(p->frameWidth(), 0) << name;
        EXPECT_TRUE(p->autoSize()) << name;
    }
}

// --- keyboard ----------------------------------------------------------

struct TabRow {
    const char* name;
    bool okOn;
    bool panelOpen;
    std::vector<std::string> cycle;  // from Drive1, Tab by Tab, back to Drive1
};

std::ostream& operator<<(std::ostream& os, const TabRow& r) {
    return os << r.name;
}

const TabRow kTabRows[] = {
    {"ok_on", true, false, {"Dir1", "Command1", "Command2", "Picture1", "Drive1"}},
    {"ok_off", false, false, {"Dir1", "Command2", "Picture1", "Drive1"}},
    {"panel_open",
     true,
     true,
     {"Dir1", "Command1", "Command2", "Picture1", "Picture22", "Picture5", "Drive1"}},
};

class TabOrder : public Shown, public ::testing::WithParamInterface<TabRow> {};

TEST_P(TabOrder, StartsOnDrive1AndRunsThroughTheShownControls) {
    const TabRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(show(row.okOn));
    ASSERT_EQ(ok()->isEnabled(), row.okOn);
    if (row.panelOpen) window().Picture1_Click();
    EXPECT_EQ(focused(), "Drive1");
    widget("Drive1")->setFocus();

    std::vector<std::string> seen;
    for (std::size_t i = 0; i < row.cycle.size(); ++i) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen.push_back(focused());
    }
    EXPECT_EQ(seen, row.cycle);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), row.cycle[row.cycle.size() - 2]);
}

INSTANTIATE_TEST_SUITE_P(States, TabOrder, ::testing::ValuesIn(kTabRows),
                         [](const auto& p) { return std::string(p.param.name); });

struct KeyRow {
    const char* name;
    const char* focus;  // the control focused first
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    bool panelOpen;  // before the key
    bool closes;
    bool applies;  // blue's a.bmp lands in BmpDir
    bool panelAfter;
};

std::ostream& operator<<(std::ostream& os, const KeyRow& r) {
    return os << r.name;
}

const KeyRow kKeyRows[] = {
    {"alt_o_over_the_panel", "Picture5", Qt::Key_O, Qt::AltModifier, true, true, true, true},
    {"alt_e_over_the_panel", "Picture5", Qt::Key_E, Qt::AltModifier, true, true, false, true},
    {"alt_o", "Drive1", Qt::Key_O, Qt::AltModifier, false, true, true, false},
    {"alt_e", "Dir1", Qt::Key_E, Qt::AltModifier, false, true, false, false},
    {"enter_on_ok", "Command1", Qt::Key_Return, {}, false, true, true, false},
    {"enter_on_exit", "Command2", Qt::Key_Enter, {}, false, true, false, false},
    {"enter_on_drive_list", "Drive1", Qt::Key_Return, {}, false, false, false, false},
    {"enter_on_dir_list", "Dir1", Qt::Key_Return, {}, false, false, false, false},
    {"enter_on_about", "Picture1", Qt::Key_Return, {}, false, false, false, true},
    {"esc_on_ok", "Command1", Qt::Key_Escape, {}, false, false, false, false},
    {"esc_on_exit", "Command2", Qt::Key_Escape, {}, false, false, false, false},
    {"esc_on_drive_list", "Drive1", Qt::Key_Escape, {}, false, false, false, false},
    {"esc_on_dir_list", "Dir1", Qt::Key_Escape, {}, false, false, false, false},
    {"esc_on_the_panel", "Picture22", Qt::Key_Escape, {}, true, false, false, true},
    {"esc_on_the_cross", "Picture5", Qt::Key_Escape, {}, true, false, false, true},
};

class Keys : public Shown, public ::testing::WithParamInterface<KeyRow> {};

TEST_P(Keys, PressOnlyWhatTheyShould) {
    const KeyRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(show());
    if (row.panelOpen) window().Picture1_Click();
    widget(row.focus)->setFocus();
    ASSERT_EQ(focused(), row.focus);
    const std::string oldFace = TempPrefix::readFile(bmps_ / "ti59-6.bmp");

    // Keys go where a keyboard sends them: to the focused control.
    QTest::keyClick(QApplication::focusWidget(), row.key, row.mods);

    EXPECT_EQ(window().isVisible(), !row.closes);
    EXPECT_EQ(fs::exists(bmps_ / "a.bmp"), row.applies);
    EXPECT_EQ(TempPrefix::readFile(bmps_ / "ti59-6.bmp") != oldFace, row.applies);
    if (!row.closes) {
        EXPECT_EQ(panel()->isVisible(), row.panelAfter);
        EXPECT_EQ(dir()->path(), kBlue);
    }
    EXPECT_TRUE(run_.messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rows, Keys, ::testing::ValuesIn(kKeyRows),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace qs_test
