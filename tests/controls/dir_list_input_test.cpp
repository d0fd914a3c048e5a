// Directory list under the mouse and the keyboard: a single click only
// highlights, a double-click or Enter opens, the movement keys move the
// highlight.
#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "controls/dir_list.h"
#include "tests/support/prefix_fixture.h"

namespace {

using controls::DirList;
using qs_test::TempPrefix;

// Open folder C:\quvex\skins: rows C:\, quvex, skins, Blue, green, Red.
class DirListInput : public ::testing::Test {
  protected:
    // Initialisation follows declaration order: prefix_ makes the folders' home, makeSystem()
    // fills it, and list_ then reads a finished tree. The body runs after changes_ is set to 0.
    DirListInput() : system_(makeSystem(prefix_)), list_(system_) {
        list_.setChangeHandler([this] { ++changes_; });
        list_.resize(200, 400);
        list_.show();
        // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used
        // in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list_));
        list_.setFocus();
    }

    // Static, since it runs while system_ is still being built and may touch nothing of the
    // fixture but the prefix passed in.
    static platform::System makeSystem(const TempPrefix& prefix) {
        const auto skins = prefix.root('c') / "quvex/skins";
        for (const char* skin : {"Blue", "green", "Red"}) TempPrefix::makeFolder(skins / skin);
        return prefix.system(skins);
    }

    // visualRect() answers in viewport coordinates, which is why the mouse events are sent to
    // list_.viewport() and not to list_.
    QPoint centreOfRow(int row) const {
        return list_.visualRect(list_.model()->index(row, 0)).center();
    }

    // What a mouse sends: a click, then the second press as a double-click.
    void doubleClickRow(int row) {
        const QPoint at = centreOfRow(row);
        QTest::mouseClick(list_.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list_.viewport(), Qt::LeftButton, {}, at);
    }

    TempPrefix prefix_;
    platform::System system_;
    DirList list_;
    int changes_ = 0;
};

// A list index is the row minus 3 here, because the open folder in row 2 has index -1: row 4
// (green) gives 1, row 1 (quvex) gives -2.
TEST_F(DirListInput, SingleClickOnlyHighlights) {
    QTest::mouseClick(list_.viewport(), Qt::LeftButton, {}, centreOfRow(4));
    EXPECT_EQ(list_.listIndex(), 1);
    QTest::mouseClick(list_.viewport(), Qt::LeftButton, {}, centreOfRow(1));
    EXPECT_EQ(list_.listIndex(), -2);
    EXPECT_EQ(list_.path(), "C:\\quvex\\skins");
    EXPECT_EQ(changes_, 0);
}

// The count of 1 also shows that the plain click ahead of the double-click raised no event. Once
// opened, Red is itself the open folder, so the index is back at -1.
TEST_F(DirListInput, DoubleClickOpensTheEntry) {
    doubleClickRow(5);
    EXPECT_EQ(list_.path(), "C:\\quvex\\skins\\Red");
    EXPECT_EQ(list_.listIndex(), -1);
    EXPECT_EQ(changes_, 1);
}

TEST_F(DirListInput, DoubleClickOnAnAncestorOpensIt) {
    doubleClickRow(0);
    EXPECT_EQ(list_.path(), "C:\\");
    EXPECT_EQ(changes_, 1);
}

struct KeyCase {
    const char* name;
    std::vector<Qt::Key> keys;
    int listIndex;
};

// DirListInput already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class DirListKeys : public DirListInput, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DirListKeys, MoveTheHighlightOnly) {
    for (Qt::Key key : GetParam().keys) QTest::keyClick(&list_, key);
    EXPECT_EQ(list_.listIndex(), GetParam().listIndex);
    EXPECT_EQ(list_.path(), "C:\\quvex\\skins");
    EXPECT_EQ(changes_, 0);
}

// Keys start from the open folder, index -1 in row 2. Home reaches row 0, 0 - 3 = -3, and End row
// 5, 5 - 3 = 2. The six rows are expected to fit on one page, so the page keys go to the ends as
// well.
const KeyCase kKeyCases[] = {
    {"Down", {Qt::Key_Down}, 0},
    {"DownDown", {Qt::Key_Down, Qt::Key_Down}, 1},
    {"Up", {Qt::Key_Up}, -2},
    {"Home", {Qt::Key_Home}, -3},
    {"End", {Qt::Key_End}, 2},
    {"PageDown", {Qt::Key_PageDown}, 2},
    {"EndPageUp", {Qt::Key_End, Qt::Key_PageUp}, -3},
    {"DownPastEnd", {Qt::Key_End, Qt::Key_Down}, 2},
};

INSTANTIATE_TEST_SUITE_P(Cases, DirListKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Return is the main key and Enter the one on the keypad. After Blue opens, the highlight sits on
// Blue, so one Up lands on its parent, skins.
TEST_F(DirListInput, EnterOpensTheHighlightedEntry) {
    QTest::keyClick(&list_, Qt::Key_Down);
    QTest::keyClick(&list_, Qt::Key_Return);
    EXPECT_EQ(list_.path(), "C:\\quvex\\skins\\Blue");
    EXPECT_EQ(changes_, 1);
    QTest::keyClick(&list_, Qt::Key_Up);
    QTest::keyClick(&list_, Qt::Key_Enter);
    EXPECT_EQ(list_.path(), "C:\\quvex\\skins");
    EXPECT_EQ(changes_, 2);
}

TEST_F(DirListInput, EnterOnTheOpenFolderRaisesNoEvent) {
    QTest::keyClick(&list_, Qt::Key_Return);
    EXPECT_EQ(list_.path(), "C:\\quvex\\skins");
    EXPECT_EQ(changes_, 0);
}

// The folder goes after the list was filled, so row 4 still shows green and can be double-clicked.
// Exactly one failure is expected, so the first click must report nothing.
TEST_F(DirListInput, OpeningAFolderRemovedSinceListedReportsAndChangesNothing) {
    std::vector<platform::Error> failures;
    list_.setOpenFailureHandler([&](const platform::Error& e) { failures.push_back(e); });
    std::filesystem::remove(prefix_.root('c') / "quvex/skins/green");
    doubleClickRow(4);
    EXPECT_EQ(list_.path(), "C:\\quvex\\skins");
    EXPECT_EQ(changes_, 0);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].kind, platform::ErrorKind::PathNotFound);
    EXPECT_EQ(failures[0].path, "C:\\quvex\\skins\\green");
}

}  // namespace
