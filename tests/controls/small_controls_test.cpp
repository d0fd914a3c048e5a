// Twips, clickable picture, panel, push button and label: the parts of their
// behaviour the window relies on.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "controls/label.h"
#include "controls/panel.h"
#include "controls/picture.h"
#include "controls/push_button.h"
#include "controls/twips.h"

namespace {

using namespace controls;

// One pixel is 15 twips (1440 / 96). 22 / 15 = 1.47 gives 1 and 23 / 15 = 1.53 gives 2; negative
// values mirror the positive ones, so -7 gives 0 and -8 gives -1.
TEST(Twips, RoundToTheNearestPixel) {
    const std::pair<int, int> cases[] = {{0, 0},  {7, 0},   {8, 1},     {15, 1},
                                         {22, 1}, {23, 2},  {340, 23},  {2415, 161},
                                         {-7, 0}, {-8, -1}, {7035, 469}};
    for (const auto& [t, px] : cases) EXPECT_EQ(twips(t), px) << t;
    // Evaluated by the compiler, so twips() has to stay constexpr.
    static_assert(twips(1440) == 96, "an inch is 96 logical pixels");
    // Each of the four values is converted: 400 / 15 = 26.67 becomes 27, 340 becomes 23, 2415
    // becomes 161 and 315 becomes 21.
    EXPECT_EQ(twipsRect(400, 340, 2415, 315), QRect(27, 23, 161, 21));
}

// A shown top-level window for controls that need focus and shortcuts.
class Window : public ::testing::Test {
  protected:
    Window() {
        window_.resize(300, 200);
        window_.show();
        // EXPECT is used because ASSERT returns from the function on failure, which a constructor
        // doesn't allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_));
        window_.activateWindow();
        // Keyboard focus and shortcuts work only in the active window, so the derived tests would
        // fail at random without this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window_));
    }
    // Being in the base class, the window is built before the controls and spies of derived
    // fixtures and destroyed after them. It owns the controls as their Qt parent, so the tests
    // never delete them.
    QWidget window_;
};

class PictureTest : public Window {
  protected:
    // The picture must be declared before the spy, which connects to it when constructed.
    PictureTest() : picture_(new Picture(&window_)), clicks_(picture_, &Picture::clicked) {
        QPixmap pixmap(20, 20);
        pixmap.fill(Qt::yellow);
        picture_->setGeometry(10, 10, 40, 40);
        picture_->setAutoSize(true);
        picture_->setPicture(pixmap);
        // A child added to a window that is already visible stays hidden until it is shown.
        picture_->show();
    }
    Picture* picture_;
    QSignalSpy clicks_;
};

// The box was set to 40 by 40; taking the pixmap's 20 by 20 must leave the top left corner at (10,
// 10).
TEST_F(PictureTest, AutoSizeTakesThePictureSize) {
    EXPECT_EQ(picture_->geometry(), QRect(10, 10, 20, 20));
}

// The count stays at 1 after the right button, so only the left one clicks.
TEST_F(PictureTest, MouseClickClicks) {
    QTest::mouseClick(picture_, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks_.count(), 1);
    QTest::mouseClick(picture_, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks_.count(), 1);
}

TEST_F(PictureTest, ReleaseOutsideCancelsTheClick) {
    QTest::mousePress(picture_, Qt::LeftButton, {}, QPoint(5, 5));
    // Positions are relative to the picture, which is 20 by 20 after auto-sizing, so (50, 50) lies
    // outside it.
    QTest::mouseRelease(picture_, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(clicks_.count(), 0);
}

TEST_F(PictureTest, SpaceAndEnterClickWhenFocused) {
    picture_->setFocus();
    ASSERT_TRUE(picture_->hasFocus());
    // Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter, so both
    // have to be handled.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(picture_, key);
    EXPECT_EQ(clicks_.count(), 3);
    QTest::keyClick(picture_, Qt::Key_A);
    EXPECT_EQ(clicks_.count(), 3);
}

class ButtonTest : public Window {
  protected:
    // The buttons are declared before the spies that watch them, and that order must be kept. "&"
    // marks the letter used with Alt.
    ButtonTest()
        : ok_(new PushButton("&OK", &window_)),
          exit_(new PushButton("&Exit", &window_)),
          okClicks_(ok_, &QPushButton::clicked),
          exitClicks_(exit_, &QPushButton::clicked) {
        ok_->setGeometry(10, 10, 60, 30);
        exit_->setGeometry(10, 50, 60, 30);
        ok_->show();
        exit_->show();
    }
    PushButton* ok_;
    PushButton* exit_;
    QSignalSpy okClicks_;
    QSignalSpy exitClicks_;
};

// Both keys must reach Exit, which has the focus. In a QDialog, a default or auto-default button
// would take Enter pressed elsewhere, so both flags must be off.
TEST_F(ButtonTest, EnterPressesOnlyTheFocusedButton) {
    exit_->setFocus();
    QTest::keyClick(exit_, Qt::Key_Return);
    QTest::keyClick(exit_, Qt::Key_Enter);
    EXPECT_EQ(exitClicks_.count(), 2);
    EXPECT_EQ(okClicks_.count(), 0);
    EXPECT_FALSE(ok_->isDefault());
    EXPECT_FALSE(ok_->autoDefault());
}

TEST_F(ButtonTest, EscapeDoesNothing) {
    ok_->setFocus();
    QTest::keyClick(ok_, Qt::Key_Escape);
    EXPECT_EQ(okClicks_.count(), 0);
    // Escape must not close the window either.
    EXPECT_TRUE(window_.isVisible());
}

// The key goes to the window, not to a button, and OK is pressed although Exit has the focus. The
// count is read straight after the key with no wait, so a click delayed by a timer would be
// missed.
TEST_F(ButtonTest, AltWithTheMarkedLetterPressesTheButtonAtOnce) {
    exit_->setFocus();
    QTest::keyClick(&window_, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(okClicks_.count(), 1);
    EXPECT_EQ(exitClicks_.count(), 0);
    QTest::keyClick(&window_, Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(exitClicks_.count(), 1);
}

TEST_F(ButtonTest, DisabledButtonIgnoresEnter) {
    ok_->setFocus();
    ok_->setEnabled(false);
    // The key is sent straight to the button, so the test holds even though a disabled widget
    // loses the focus.
    QTest::keyClick(ok_, Qt::Key_Return);
    EXPECT_EQ(okClicks_.count(), 0);
}

// Only the top edge moves: x stays 2 and y goes from 267 to 0, which puts the child, at (5, 6) in
// the panel, at (7, 6) in the window. The child is never shown by itself; it appears and
// disappears with the panel.
TEST_F(Window, PanelMovesByTwipsAndCarriesItsChildren) {
    auto* panel = new Panel(&window_);
    panel->setGeometry(2, 267, 200, 100);
    panel->setBackground(QColor(0xE0, 0xE0, 0xE0));
    auto* child = new Picture(panel);
    child->setGeometry(5, 6, 10, 10);
    panel->show();

    panel->setTopTwips(0);
    EXPECT_EQ(panel->pos(), QPoint(2, 0));
    EXPECT_EQ(child->mapTo(&window_, QPoint(0, 0)), QPoint(7, 6));
    EXPECT_EQ(QColor(panel->grab().toImage().pixel(100, 50)), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_NE(panel->frameWidth(), 0) << "the panel is framed";
    panel->hide();
    EXPECT_FALSE(child->isVisible());
}

TEST_F(Window, LabelFillsOrShowsItsParentAndNeverTakesFocus) {
    // White sets the window apart from the label's later grey, so the sampled pixel tells which of
    // the two was painted.
    QPalette white = window_.palette();
    white.setColor(QPalette::Window, Qt::white);
    window_.setPalette(white);
    window_.setAutoFillBackground(true);
    auto* label = new Label(&window_);
    label->setGeometry(0, 0, 100, 30);
    label->show();
    EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);

    // Grabs the window and not the label, so that the parent's background shows through an
    // unfilled label. No caption is set, so no text can cover the pixel.
    auto corner = [&] { return QColor(window_.grab(label->geometry()).toImage().pixel(0, 0)); };
    EXPECT_EQ(corner(), QColor(Qt::white));
    label->setFill(QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(corner(), QColor(0xC0, 0xC0, 0xC0));
}

// The label starts far too small at 5 by 5, must grow to hold the text and shrink again for a
// shorter one, with its corner fixed.
TEST_F(Window, LabelAutoSizeFitsTheText) {
    auto* label = new Label(&window_);
    label->show();
    label->setGeometry(10, 10, 5, 5);
    label->setAutoSize(true);
    label->setFontSpec("Arial", 18, true);
    label->setCaption("Skins for QUVEX");
    const QSize big = label->size();
    EXPECT_GE(big.width(), label->fontMetrics().horizontalAdvance("Skins for QUVEX"));
    EXPECT_EQ(label->pos(), QPoint(10, 10));
    label->setCaption("V");
    EXPECT_LT(label->width(), big.width());
    EXPECT_TRUE(label->font().bold());
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 18.0);
}

// A label inside a hidden panel is fitted when the panel is shown, keeping
// its place; once seen it follows its text at once.
TEST_F(Window, LabelInAHiddenPanelFitsWhenShown) {
    auto* panel = new QWidget(&window_);  // made after the window was shown: hidden
    panel->setGeometry(0, 0, 300, 200);
    auto* label = new Label(panel);
    label->setGeometry(10, 10, 5, 5);
    label->setAutoSize(true);
    label->setFontSpec("Arial", 18, true);
    label->setCaption("Skins for QUVEX");
    panel->show();
    // The size is read straight after show(), with no event loop run in between, so the fitting
    // must be done by then.
    EXPECT_EQ(label->size(), label->sizeHint());
    EXPECT_GT(label->width(), 5);
    EXPECT_EQ(label->pos(), QPoint(10, 10));
    label->setCaption("V");
    EXPECT_EQ(label->size(), label->sizeHint());
}

// A text longer than its room is drawn smaller and whole; a text that fits
// keeps the font as set, and a shorter text brings it back.
struct RoomRow {
    const char* name;
    bool autoSize;
    const char* text;
    // Whether the text at 12 points bold is wider than the 120 pixels it is given.
    bool shrinks;
};

// GoogleTest prints a parameter with this operator when a case fails; without it the row would
// appear as raw bytes.
std::ostream& operator<<(std::ostream& os, const RoomRow& r) {
    return os << r.name;
}

// Covers both sizing modes, each with a text that fits and one that doesn't.
const RoomRow kRoomRows[] = {
    {"fixed_box_fits", false, "Version 2", false},
    {"fixed_box_too_narrow", false, "Version 2 of the skins", true},
    {"sized_to_text_within_room", true, "Skins", false},
    {"sized_to_text_past_room", true, "Skins for QUVEX 2", true},
};

class LabelRoom : public Window, public ::testing::WithParamInterface<RoomRow> {};

TEST_P(LabelRoom, LongerTextIsDrawnSmallerNeverCut) {
    const RoomRow& row = GetParam();
    auto* label = new Label(&window_);
    label->setGeometry(10, 10, 120, 30);
    label->show();
    label->setAutoSize(row.autoSize);
    // A fixed box is limited by its own width, but an auto-sized label follows its text and needs
    // the limit stated separately.
    if (row.autoSize) label->setRoom(120);
    label->setFontSpec("Arial", 12, true);
    label->setCaption(QString::fromLatin1(row.text));
    // The metrics come from the font after any shrinking, so this is the width really drawn and
    // not the width at 12 points.
    const int drawn = label->fontMetrics().horizontalAdvance(label->text());
    EXPECT_LE(drawn, 120);
    EXPECT_LE(label->width(), 120);
    EXPECT_TRUE(label->font().bold());
    // Tests both directions: a long text must go below 12 points, and a text that fits must not be
    // reduced.
    EXPECT_EQ(label->font().pointSizeF() < 12.0, row.shrinks) << label->font().pointSizeF();
    EXPECT_TRUE(QRect(10, 10, 120, 30).contains(label->textRect()));
    // A single letter fits at full size, so the font must return to 12 points. That works only if
    // shrinking leaves the size that was set intact.
    label->setCaption(QStringLiteral("V"));
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 12.0);
}

INSTANTIATE_TEST_SUITE_P(Rows, LabelRoom, ::testing::ValuesIn(kRoomRows),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
