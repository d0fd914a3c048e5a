// Browsing in the real window: what opening a folder does to OK and the
// preview, folders that cannot be opened, and bad face pictures.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <QBuffer>
#include <QTest>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/app/browse_fixture.h"

namespace qs_test {
namespace {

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
// On Windows a name removed while the window's faces are being read stays
// until the reader closes it (as Windows keeps a file deleted while open),
// so the test tries again for a while, as a user would.
template <class Change>
void meanwhile(Change change) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (;;) {
        try {
            change();
            return;
        } catch (const std::exception&) {
#ifndef _WIN32
            throw;
#endif
            if (std::chrono::steady_clock::now() > deadline) throw;
        }
        QTest::qWait(20);
    }
}

void removeFolder(const fs::path& folder) {
    meanwhile([&] { fs::remove_all(folder); });
}

// On Windows, whose mode bits only say read-only, always the latter.
void makeUnreadable(const fs::path& folder) {
#ifndef _WIN32
    if (::geteuid() != 0) {
        fs::permissions(folder, fs::perms::none);
        return;
    }
#endif
    removeFolder(folder);
    meanwhile([&] { TempPrefix::writeFile(folder, std::string_view("not a folder")); });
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
            if (f.starts_with('.')) TempPrefix::hide(folder / f);
        }
    }
    ASSERT_NO_FATAL_FAILURE(start(row.bmpFace));
    if (row.after == After::Removed) removeFolder(folder);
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

#ifndef _WIN32  // Windows lets no file bear these names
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
#endif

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
    qs_test::put32(huge, 18, 0x7FFFFFFF);  // width
    qs_test::put32(huge, 22, 0x7FFFFFFF);  // height
    Bytes topDownMin = good;
    qs_test::put32(topDownMin, 22, 0x80000000u);  // the most negative height
    Bytes wrongOffset = good;
    qs_test::put32(wrongOffset, 10, 0xFFFFFFF0u);  // pixels far past the end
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

}  // namespace
}  // namespace qs_test
