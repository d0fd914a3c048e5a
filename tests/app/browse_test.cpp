// Browsing in the real window: what opening a folder does to OK and the
// preview, bad face pictures, the drive list (also a drive that is not
// ready) and the directory list under the keyboard.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QBuffer>
#include <QTest>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/dir_list.h"
#include "controls/drive_list.h"
#include "controls/file_list.h"
#include "controls/image_view.h"
#include "controls/push_button.h"
#include "tests/app/window_fixture.h"

namespace qs_test {
namespace {

const std::string kSkins = "D:\\Calc\\quvex\\skins";
const std::string kPrev = kSkins + "\\prev";
const std::string kBmpFace = "D:\\Calc\\quvex\\bmps\\ti59-6.bmp";
const std::string kPrevFace = kPrev + "\\ti59-6.bmp";

// The index in Dir1 of the entry whose path ends in `name`; 99 when none.
int entryIndex(const controls::DirList& dir, const std::string& name) {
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

enum class After { Nothing, Removed, Unreadable };
enum class Face { Own, Kept, BmpDir };

struct FolderRow {
    const char* name;
    std::vector<const char*> files;  // in prev\<name>; a trailing '/' makes a folder
    bool bmpFace;                    // the bitmap folder holds ti59-6.bmp
    After after;                     // done to the folder once Dir1 lists it
    int listed;                      // bitmaps File1 holds afterwards; OK follows
    Face face;
    const char* ownFace = "";  // the face's name in the folder, for Face::Own
};

std::ostream& operator<<(std::ostream& os, const FolderRow& r) {
    return os << r.name;
}

// Root (as in CI) reads a folder whatever its mode, so an unreadable folder
// is made by turning it into a plain file after it was listed; for anyone
// else mode 000 does it.
void makeUnreadable(const fs::path& folder) {
    if (::geteuid() != 0) {
        fs::permissions(folder, fs::perms::none);
        return;
    }
    fs::remove_all(folder);
    TempPrefix::writeFile(folder, std::string_view("not a folder"));
}

// clang-format off
const FolderRow kFolders[] = {
    {"bitmaps_and_face", {"a.bmp", "ti59-6.bmp"}, true, After::Nothing, 2, Face::Own, "ti59-6.bmp"},
    {"bitmaps_without_face", {"a.bmp", "b.bmp"}, true, After::Nothing, 2, Face::Kept},
    {"upper_case_names", {"FACE.BMP", "TI59-6.BMP"}, true, After::Nothing, 2, Face::Own, "TI59-6.BMP"},
    {"no_bitmaps", {"readme.txt"}, true, After::Nothing, 0, Face::BmpDir},
    {"other_files_only", {"a.bmpx", "a.png", "bmp", "a.bmp.txt", "sub.bmp/"}, true, After::Nothing, 0, Face::BmpDir},
    {"hidden_bitmap_only", {".ti59-6.bmp"}, true, After::Nothing, 0, Face::BmpDir},
    {"bmpdir_without_face", {}, false, After::Nothing, 0, Face::Kept},
    // The two below keep prev's state: its two bitmaps and its face.
    {"unreadable", {"a.bmp", "ti59-6.bmp"}, true, After::Unreadable, 2, Face::Kept},
    {"removed_after_listing", {"a.bmp", "ti59-6.bmp"}, true, After::Removed, 2, Face::Kept},
};
// clang-format on

class Folders : public Browse, public ::testing::WithParamInterface<FolderRow> {};

TEST_P(Folders, OpeningSetsOkAndPreview) {
    const FolderRow& row = GetParam();
    const fs::path folder = TempPrefix::makeFolder(skins_ / "prev" / row.name);
    std::uint32_t colour = 0x203040;
    for (std::string f : row.files) {
        if (f.back() == '/') {
            TempPrefix::makeFolder(folder / f.substr(0, f.size() - 1));
        } else {
            TempPrefix::writeBmp(folder / f, 3, 3, colour += 0x111111);
        }
    }
    ASSERT_NO_FATAL_FAILURE(start(row.bmpFace));
    if (row.after == After::Removed) fs::remove_all(folder);
    if (row.after == After::Unreadable) makeUnreadable(folder);

    openByEnter(row.name);

    const std::string opened = kPrev + "\\" + row.name;
    const bool opens = row.after == After::Nothing;
    EXPECT_EQ(dir()->path(), opens ? opened : kPrev);
    EXPECT_EQ(files()->path(), opens ? opened : kPrev);
    EXPECT_EQ(files()->listCount(), row.listed);
    EXPECT_EQ(ok()->isEnabled(), row.listed > 0);
    const std::string want = row.face == Face::Own    ? opened + "\\" + row.ownFace
                             : row.face == Face::Kept ? kPrevFace
                                                      : kBmpFace;
    EXPECT_TRUE(samePath(preview()->source(), want)) << preview()->source();
    // A folder that cannot be opened says so, naming it.
    if (opens) {
        EXPECT_TRUE(run_.messages().isEmpty()) << run_.messages().join('\n').toStdString();
    } else {
        ASSERT_EQ(run_.messages().size(), 1);
        EXPECT_TRUE(
            run_.messages()[0].contains(QString::fromStdString(opened), Qt::CaseInsensitive))
            << run_.messages()[0].toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, Folders, ::testing::ValuesIn(kFolders),
                         [](const auto& p) { return std::string(p.param.name); });

// A host folder whose name Windows cannot hold, beside a decoy: the folder
// the name would stand for if read as a Windows path.
struct OddName {
    const char* label;
    const char* host;
    const char* decoy;  // relative to prev; "" for none
};

std::ostream& operator<<(std::ostream& os, const OddName& r) {
    return os << r.label;
}

const OddName kOddNames[] = {
    {"backslash", "a\\b", "a/b"},           {"question_mark", "q?", ""},
    {"trailing_dot", "red.", "red"},        {"trailing_space", "red ", "red"},
    {"control_character", "tab\there", ""},
};

class OddNames : public Browse, public ::testing::WithParamInterface<OddName> {};

// Listed as they are, but refused with a message naming them: neither they
// nor the decoy are opened, and OK and the preview stay on prev.
TEST_P(OddNames, AreRefusedWithAMessageAndNothingMoves) {
    const OddName& row = GetParam();
    TempPrefix::writeBmp(skins_ / "prev" / row.host / "ti59-6.bmp", 3, 3, 0x445566);
    if (*row.decoy) TempPrefix::writeBmp(skins_ / "prev" / row.decoy / "d.bmp", 3, 3, 0x665544);
    ASSERT_NO_FATAL_FAILURE(start());

    openByEnter(row.host);

    EXPECT_EQ(dir()->path(), kPrev);
    EXPECT_EQ(files()->path(), kPrev);
    EXPECT_EQ(files()->listCount(), 2);
    EXPECT_TRUE(ok()->isEnabled());
    EXPECT_EQ(preview()->source(), kPrevFace);
    ASSERT_EQ(run_.messages().size(), 1);
    EXPECT_TRUE(run_.messages()[0].contains(QString::fromLatin1(row.host)))
        << run_.messages()[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rows, OddNames, ::testing::ValuesIn(kOddNames),
                         [](const auto& p) { return std::string(p.param.label); });

void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

struct BadFace {
    const char* name;
    Bytes bytes;
    std::uintmax_t padTo = 0;  // sparse length for an oversized file
};

std::ostream& operator<<(std::ostream& os, const BadFace& r) {
    return os << r.name;
}

std::vector<BadFace> badFaces() {
    const Bytes good = TempPrefix::bmpBytes(16, 16, 0x336699);
    Bytes huge = good;
    put32(huge, 18, 0x7FFFFFFF);  // width
    put32(huge, 22, 0x7FFFFFFF);  // height
    Bytes topDownMin = good;
    put32(topDownMin, 22, 0x80000000u);  // the most negative height
    Bytes wrongOffset = good;
    put32(wrongOffset, 10, 0xFFFFFFF0u);  // pixels far past the end
    // A real picture Qt would happily decode, only not a bitmap.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::cyan);
    picture.save(&buffer, "PNG");
    return {
        {"other_format", Bytes(png.begin(), png.end())},
        {"truncated", Bytes(good.begin(), good.begin() + 80)},
        {"header_only", Bytes(good.begin(), good.begin() + 14)},
        {"empty", {}},
        {"huge_dimensions", huge},
        {"most_negative_height", topDownMin},
        {"pixels_past_the_end", wrongOffset},
        {"file_of_200_MB", good, 200u << 20},
    };
}

class BadFaces : public Browse, public ::testing::WithParamInterface<BadFace> {};

TEST_P(BadFaces, LeaveThePreviewAsItWas) {
    const fs::path folder = TempPrefix::makeFolder(skins_ / "prev" / "bad");
    TempPrefix::writeBmp(folder / "a.bmp", 2, 2, 0x123456);
    const fs::path face = TempPrefix::writeFile(folder / "ti59-6.bmp", GetParam().bytes);
    if (GetParam().padTo > 0) fs::resize_file(face, GetParam().padTo);
    ASSERT_NO_FATAL_FAILURE(start());
    const QImage before = preview()->picture();

    openByEnter("bad");

    EXPECT_EQ(dir()->path(), kPrev + "\\bad");
    EXPECT_TRUE(ok()->isEnabled());
    EXPECT_EQ(preview()->source(), kPrevFace);
    EXPECT_EQ(preview()->picture(), before);
}

INSTANTIATE_TEST_SUITE_P(Files, BadFaces, ::testing::ValuesIn(badFaces()),
                         [](const auto& p) { return std::string(p.param.name); });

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
