// Browsing in the real window: the drive list (also a drive that is not
// ready) and the directory list under the keyboard.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QTest>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/app/browse_fixture.h"

namespace qs_test {
namespace {
// Program in C:\quvex\skins (no bitmaps there), started from C:\work; D:'s
// current folder is its root, which holds a skin.
TEST_F(Browse, PickingADriveWhoseFolderHoldsBitmapsEnablesOkAtOnce) {
    TempPrefix::writeBmp(run_.host("d:/x.bmp"), 2, 2, 0x010203);
    TempPrefix::writeBmp(run_.host("d:/ti59-6.bmp"), 3, 3, 0x040506);
    TempPrefix::writeBmp(run_.host("c:/quvex/bmps/ti59-6.bmp"), 3, 5, 0x00FF00);
    const fs::path program = TempPrefix::makeFolder(run_.host("c:/quvex/skins"));
    run_.start(program, TempPrefix::makeFolder(run_.host("c:/work")));
    run_.window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&run_.window()));
    ASSERT_EQ(drive()->drive(), 'C');
    ASSERT_FALSE(ok()->isEnabled());

    drive()->setFocus();
    QTest::keyClick(drive(), Qt::Key_Down);  // C: -> D:

    EXPECT_EQ(drive()->drive(), 'D');
    EXPECT_EQ(dir()->path(), "D:\\");
    EXPECT_TRUE(ok()->isEnabled());
    EXPECT_EQ(preview()->source(), "D:\\ti59-6.bmp");
    EXPECT_TRUE(run_.messages().isEmpty());
}

// D:\Calc\quvex\skins open (a bitmap, no face): OK on, preview prev's face.
// The parameter: by the keyboard (Down from D:), or by setting the combo's
// index as a user's selection does.
class NotReadyDrive : public Browse, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        Browse::SetUp();
        TempPrefix::writeBmp(skins_ / "a.bmp", 2, 2, 0x010203);
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_TRUE(dir()->setPath(kSkins).ok());
    }
    void pickE() {
        if (GetParam()) {
            drive()->setFocus();
            QTest::keyClick(drive(), Qt::Key_Down);  // D: -> E:
        } else {
            drive()->setCurrentIndex(drive()->findData(QVariant(static_cast<int>('E'))));
        }
    }
};

TEST_P(NotReadyDrive, SaysSoGoesBackAndTouchesNoFile) {
    const Snapshot before = TempPrefix::snapshot(run_.prefix().dir());
    for (int attempt = 1; attempt <= 2; ++attempt) {
        pickE();
        ASSERT_EQ(run_.messages().size(), attempt);
        const QString said = run_.messages().back();
        EXPECT_TRUE(said.contains(QStringLiteral("e:"), Qt::CaseInsensitive)) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("d:"), Qt::CaseInsensitive))
            << said.toStdString();
        EXPECT_EQ(drive()->drive(), 'D');
    }
    EXPECT_EQ(TempPrefix::snapshot(run_.prefix().dir()), before);
}

// Going back to the drive must not move the user: the failed pick changes
// nothing, so the folder, OK and the preview stay as they were rather than
// following D:'s current folder.
TEST_P(NotReadyDrive, LeavesTheOpenFolderOkAndPreviewAsTheyWere) {
    const std::string face = preview()->source();
    pickE();
    ASSERT_EQ(run_.messages().size(), 1);
    EXPECT_EQ(dir()->path(), kSkins);
    EXPECT_EQ(files()->path(), kSkins);
    EXPECT_TRUE(ok()->isEnabled());
    EXPECT_EQ(preview()->source(), face);
}

INSTANTIATE_TEST_SUITE_P(Ways, NotReadyDrive, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "keyboard" : "selection"; });

// Dir1 at D:\Calc\quvex\skins: D:\, Calc, quvex, skins, then blue, green,
// prev, red.
class DirKeys : public Browse {
  protected:
    void SetUp() override {
        Browse::SetUp();
        for (const char* skin : {"blue", "green", "red"})
            TempPrefix::writeBmp(skins_ / skin / "s.bmp", 2, 2, 0x111111);
        TempPrefix::writeBmp(skins_ / "blue" / "ti59-6.bmp", 2, 2, 0x0000FF);
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_TRUE(dir()->setPath(kSkins).ok());
        dir()->setFocus();
    }
    void key(Qt::Key k) { QTest::keyClick(dir(), k); }
};

TEST_F(DirKeys, ArrowsHomeAndEndMoveOnlyTheHighlight) {
    const struct {
        Qt::Key key;
        int index;
    } steps[] = {{Qt::Key_Down, 0},  {Qt::Key_Down, 1}, {Qt::Key_End, 3},   {Qt::Key_Down, 3},
                 {Qt::Key_Home, -4}, {Qt::Key_Up, -4},  {Qt::Key_Down, -3}, {Qt::Key_Up, -4}};
    for (const auto& step : steps) {
        key(step.key);
        EXPECT_EQ(dir()->listIndex(), step.index) << step.key;
    }
    EXPECT_EQ(dir()->path(), kSkins);
    EXPECT_EQ(files()->path(), kSkins);
}

// The parameter: open by Enter, or by a double-click.
class DirOpen : public DirKeys, public ::testing::WithParamInterface<bool> {
  protected:
    void openRow(int listIndex) {
        if (GetParam()) {
            dir()->setListIndex(listIndex);
            key(Qt::Key_Return);
            return;
        }
        // What a mouse sends: a click, then the second press as a double-click.
        int root = listIndex;
        while (!dir()->entryPath(root - 1).empty()) --root;
        const int row = listIndex - root;
        const QPoint at = dir()->visualRect(dir()->model()->index(row, 0)).center();
        QTest::mouseClick(dir()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(dir()->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_P(DirOpen, EnterOpensAsADoubleClickDoes) {
    openRow(0);  // blue: bitmaps and a face
    EXPECT_EQ(dir()->path(), kSkins + "\\blue");
    EXPECT_EQ(files()->path(), kSkins + "\\blue");
    EXPECT_TRUE(ok()->isEnabled());
    EXPECT_EQ(preview()->source(), kSkins + "\\blue\\ti59-6.bmp");

    openRow(-3);  // up to quvex: no bitmaps
    EXPECT_EQ(dir()->path(), "D:\\Calc\\quvex");
    EXPECT_FALSE(ok()->isEnabled());
    EXPECT_EQ(preview()->source(), kBmpFace);
}

INSTANTIATE_TEST_SUITE_P(Ways, DirOpen, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "enter" : "double_click"; });

}  // namespace
}  // namespace qs_test
