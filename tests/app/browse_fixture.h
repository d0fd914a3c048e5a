// The browsing window: program in D:\Calc\quvex\skins without settings,
// with a skin folder "prev" open; shared by the browsing tests.
#pragma once

#include <QTest>
#include <string>

#include "controls/dir_list.h"
#include "controls/drive_list.h"
#include "controls/file_list.h"
#include "controls/image_view.h"
#include "controls/push_button.h"
#include "tests/app/window_fixture.h"

namespace qs_test {

inline const std::string kSkins = "D:\\Calc\\quvex\\skins";
inline const std::string kPrev = kSkins + "\\prev";
inline const std::string kBmpFace = "D:\\Calc\\quvex\\bmps\\ti59-6.bmp";
inline const std::string kPrevFace = kPrev + "\\ti59-6.bmp";

// The index in Dir1 of the entry whose path ends in `name`; 99 when none.
inline int entryIndex(const controls::DirList& dir, const std::string& name) {
    for (int i = -8; i < dir.subfolderCount(); ++i) {
        const std::string p = dir.entryPath(i);
        if (p.size() >= name.size() && samePath(p.substr(p.size() - name.size()), name)) return i;
    }
    return 99;
}

// Program in D:\Calc\quvex\skins without settings, so the bitmap folder is
// D:\Calc\quvex\bmps; started from C:\work, then D:\...\skins\prev (two
// bitmaps and a face) is opened, so OK is on and the preview is prev's face.
class Browse : public ::testing::Test {
  protected:
    void SetUp() override { skins_ = run_.host("d:/Calc/quvex/skins"); }

    void start(bool bmpFace = true) {
        if (bmpFace)
            TempPrefix::writeBmp(run_.host("d:/Calc/quvex/bmps/ti59-6.bmp"), 3, 5, 0x00FF00);
        TempPrefix::makeFolder(run_.host("d:/Calc/quvex/bmps"));
        TempPrefix::writeBmp(skins_ / "prev" / "p.bmp", 2, 2, 0x0000FF);
        TempPrefix::writeBmp(skins_ / "prev" / "ti59-6.bmp", 4, 6, 0xFF0000);
        run_.start(skins_, TempPrefix::makeFolder(run_.host("c:/work")));
        ASSERT_TRUE(dir()->setPath(kPrev).ok());
        ASSERT_TRUE(ok()->isEnabled());
        ASSERT_EQ(preview()->source(), kPrevFace);
        run_.window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&run_.window()));
    }

    // As a user does it: highlight the entry, press Enter.
    void openByEnter(const std::string& name) {
        const int at = entryIndex(*dir(), name);
        ASSERT_NE(at, 99) << name;
        dir()->setListIndex(at);
        QTest::keyClick(dir(), Qt::Key_Return);
    }

    controls::DirList* dir() { return run_.control<controls::DirList>("Dir1"); }
    controls::DriveList* drive() { return run_.control<controls::DriveList>("Drive1"); }
    controls::FileList* files() { return run_.control<controls::FileList>("File1"); }
    controls::PushButton* ok() { return run_.control<controls::PushButton>("Command1"); }
    controls::ImageView* preview() { return run_.control<controls::ImageView>("Image1"); }

    WindowRun run_;
    fs::path skins_;
};

}  // namespace qs_test
