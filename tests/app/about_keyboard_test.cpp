// The About panel and the keyboard: what the panel covers, the tab order,
// mnemonics, Enter, Esc.
//
// Offscreen, the window can be shown, exposed and made active, so focus, Tab
// and Alt+letter shortcuts behave as on a desktop. There is no window
// manager: the frame is the offscreen platform's own 2 px margin, not the one
// the window sizes itself for, so only the client area is checked.
#include "tests/app/shown_window.h"

namespace qs_test {
namespace {

// --- the panel ---------------------------------------------------------

enum class Act { ClickOpen, ClickClose, SlotOpen, SlotClose };

// One sequence of acts and the panel state expected after the last of them. A close leaves moved
// true, because hiding the panel does not park it again.
struct PanelRow {
    const char* name;
    std::vector<Act> acts;
    bool open;
    bool moved;  // ever opened: top 0, else still parked below the client area
};

// GoogleTest prints a failing parameter through this; without it the row would show up as raw
// bytes.
std::ostream& operator<<(std::ostream& os, const PanelRow& r) {
    return os << r.name;
}

// Doubled acts check that a second open or close changes nothing. The close_never_opened row is
// the one that expects the parked position.
const PanelRow kPanelRows[] = {
    {"open_twice_by_click", {Act::ClickOpen, Act::ClickOpen}, true, true},
    {"open_twice_by_slot", {Act::SlotOpen, Act::SlotOpen}, true, true},
    {"close_twice_by_click", {Act::ClickOpen, Act::ClickClose, Act::ClickClose}, false, true},
    {"close_twice_by_slot", {Act::SlotOpen, Act::SlotClose, Act::SlotClose}, false, true},
    {"close_never_opened", {Act::SlotClose}, false, false},
    {"open_close_open", {Act::ClickOpen, Act::ClickClose, Act::ClickOpen}, true, true},
};

class PanelActs : public Shown, public ::testing::WithParamInterface<PanelRow> {};

// The snapshot from state() and the panel's size are taken before the first act, so the final
// comparisons cover the whole sequence, not just its last step.
TEST_P(PanelActs, OnlyShowHideAndMoveThePanel) {
    // A fatal assertion inside show() returns from show() alone; the macro is what stops the test
    // here instead of letting it run on without a window.
    ASSERT_NO_FATAL_FAILURE(show());
    const auto before = state();
    const QSize size = panel()->size();
    for (Act act : GetParam().acts) {
        switch (act) {
            case Act::ClickOpen:
                // The click is handed straight to the widget with no hit test, so the second
                // ClickOpen of a row still reaches Picture1 beneath the open panel.
                QTest::mouseClick(widget("Picture1"), Qt::LeftButton, {}, QPoint(5, 5));
                break;
            case Act::ClickClose:
                QTest::mouseClick(widget("Picture5"), Qt::LeftButton, {}, QPoint(5, 5));
                break;
            case Act::SlotOpen:
                window().showAbout();
                break;
            case Act::SlotClose:
                window().hideAbout();
                break;
        }
    }
    EXPECT_EQ(panel()->isVisible(), GetParam().open);
    // For example, open then close expects a hidden panel at (px(30), 0), while a close alone
    // expects (px(30), px(4000)).
    EXPECT_EQ(panel()->pos(), QPoint(px(30), GetParam().moved ? 0 : px(4000)));
    EXPECT_EQ(panel()->size(), size);
    EXPECT_EQ(state(), before);
}

// The row names become part of the test names, so each must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, PanelActs, ::testing::ValuesIn(kPanelRows),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Shown, PanelLiesAboveEveryOtherControl) {
    ASSERT_NO_FATAL_FAILURE(show());
    const char* covered[] = {"Drive1", "Dir1", "Command1", "Command2", "Image1", "Picture1"};
    for (const char* name : covered) {
        // geometry() is relative to the parent while childAt() takes window coordinates; the
        // centre fits both as long as these controls sit directly in the window.
        const QPoint centre = widget(name)->geometry().center();
        QWidget* hit = window().childAt(centre);
        // childAt() answers the innermost widget, which may be a child of the control, hence the
        // ancestor check.
        EXPECT_TRUE(hit == widget(name) || widget(name)->isAncestorOf(hit)) << name;
    }
    window().showAbout();
    for (const char* name : covered) {
        const QPoint centre = widget(name)->geometry().center();
        QWidget* hit = window().childAt(centre);
        EXPECT_TRUE(hit == panel() || panel()->isAncestorOf(hit)) << name;
    }
    // What a user sees: the panel's grey where the directory list was.
    const QPoint inDir = widget("Dir1")->geometry().bottomLeft() + QPoint(10, -10);
    // Hit testing says nothing about painting, so this reads a rendered pixel. The point matches
    // the image only at a device pixel ratio of 1.
    EXPECT_EQ(window().grab().toImage().pixelColor(inDir), QColor(0xE0, 0xE0, 0xE0));
}

TEST_F(Shown, CoveredControlsCannotBeClickedButThePanelsCrossCan) {
    ASSERT_NO_FATAL_FAILURE(show());
    // Clicks sent to the native window go through Qt's own hit testing, as a real mouse's do,
    // unlike clicks sent to a widget. The handle exists only once the window has been shown.
    QWindow* screen = window().windowHandle();
    const QPoint exitAt = widget("Command2")->geometry().center();
    window().showAbout();

    QTest::mouseClick(screen, Qt::LeftButton, {}, exitAt);
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(panel()->isVisible());

    // Picture5 moves with the panel, so its window position is taken after showAbout() has brought
    // the panel up.
    const QPoint crossAt = widget("Picture5")->mapTo(&window(), QPoint(6, 6));
    QTest::mouseClick(screen, Qt::LeftButton, {}, crossAt);
    EXPECT_FALSE(panel()->isVisible());

    // The same point now closes the window, which shows that the panel, not a wrong position,
    // stopped the first click.
    QTest::mouseClick(screen, Qt::LeftButton, {}, exitAt);  // uncovered: Exit
    EXPECT_FALSE(window().isVisible());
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

// The panel_open row keeps the covered controls in the cycle and adds the panel's own two after
// Picture1.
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
    if (row.panelOpen) window().showAbout();
    // Checked after showAbout(), so opening the panel must not take the focus either. The
    // setFocus() that follows gives the cycle its known start even when this check fails.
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
    // The last entry is Drive1 itself, so one step back is the entry before it: Picture1 for ok_on
    // (index 3 of 5), Picture5 for panel_open (index 5 of 7). A cycle needs at least two entries.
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
    bool applies;  // blue's a.bmp lands in the bitmap folder
    // Compared only when the window stays open; in rows that close it the value has no effect.
    bool panelAfter;
};

std::ostream& operator<<(std::ostream& os, const KeyRow& r) {
    return os << r.name;
}

// Alt+O and Alt+E work even with the panel over their buttons, Enter acts on the focused control
// alone, and Esc closes neither the window nor the panel.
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
    if (row.panelOpen) window().showAbout();
    widget(row.focus)->setFocus();
    // A control that refused the focus would send the key elsewhere and let a "nothing happens"
    // row pass for the wrong reason.
    ASSERT_EQ(focused(), row.focus);
    const std::string oldFace = TempPrefix::readFile(bmps_ / "ti59-6.bmp");

    // Keys go where a keyboard sends them: to the focused control.
    QTest::keyClick(QApplication::focusWidget(), row.key, row.mods);

    EXPECT_EQ(window().isVisible(), !row.closes);
    EXPECT_EQ(fs::exists(bmps_ / "a.bmp"), row.applies);
    // An apply must change the face and any other key must leave it byte for byte, so the skin's
    // face has to differ from the one installed at the start.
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
