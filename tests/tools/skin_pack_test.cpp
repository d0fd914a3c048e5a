// The generated skins and skins.zip: the same bitmaps in every skin, faces
// the simulator can use, looks that really differ, and a pack that holds
// exactly the folders, byte for byte, reproducibly.
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "bmp_header.h"

namespace {

using tools_test::bmpHeader;
using tools_test::readAll;

// The folder and the pack are compared with each other, so both have to come from the same drawing
// code; a stale pack fails the byte comparison.
const QString kSkinsDir = QS_SKINS_DIR;
const QString kSkinPack = QS_SKIN_PACK;

// The fixed name order makes the skin positions predictable, and with no hidden filter a dot
// folder is left out.
QStringList skinNames() {
    return QDir(kSkinsDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Sorted, so two skins' lists can be compared with == and a difference means a missing or extra
// file, not another directory order. A folder that doesn't exist gives an empty list.
QStringList fileNames(const QString& skin) {
    return QDir(kSkinsDir + '/' + skin).entryList(QDir::Files, QDir::Name);
}

// One entry held in memory. A folder carries no bytes, so its data stays empty.
struct ZipEntry {
    bool folder;
    QByteArray data;
};

// Lets unique_ptr release the reader on both return paths of readZip, including the one after a
// failed open; archive_read_free also closes the file.
struct ReaderDeleter {
    void operator()(archive* reader) const { archive_read_free(reader); }
};

// Every entry of the zip by name, with its contents; fails the test on a
// read error rather than returning a partial list.
std::map<std::string, ZipEntry> readZip(const QString& path) {
    std::unique_ptr<archive, ReaderDeleter> reader(archive_read_new());
    // Zip is the one format enabled, so a pack in another archive format is not accepted.
    archive_read_support_format_zip(reader.get());
    std::map<std::string, ZipEntry> entries;
    if (archive_read_open_filename(reader.get(), QFile::encodeName(path).constData(), 65536) !=
        ARCHIVE_OK) {
        ADD_FAILURE() << "cannot open " << path.toStdString();
        return entries;
    }
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    // The loop ends on whatever is not ARCHIVE_OK, warnings included. The check after it tells a
    // normal end from a broken archive.
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        ZipEntry read{archive_entry_filetype(entry) == AE_IFDIR, {}};
        char buffer[65536];
        la_ssize_t got = 0;
        // archive_read_data returns the bytes copied, 0 at the end of the entry and a negative
        // value on error. Both of the last two stop the loop, so the check that follows must see
        // exactly 0.
        while ((got = archive_read_data(reader.get(), buffer, sizeof buffer)) > 0) {
            read.data.append(buffer, static_cast<qsizetype>(got));
        }
        EXPECT_EQ(got, 0) << archive_error_string(reader.get());
        entries[archive_entry_pathname(entry)] = read;
    }
    EXPECT_EQ(status, ARCHIVE_EOF) << archive_error_string(reader.get());
    return entries;
}

TEST(SkinFolders, AllHoldTheSameBitmapsWithAFace) {
    const QStringList skins = skinNames();
    ASSERT_GE(skins.size(), 6) << "the standard skin and at least five more";
    EXPECT_TRUE(skins.contains("quvex")) << "the marker folder of the pack";
    // One skin serves as the reference for the others. Comparing against it checks names, not
    // contents, so a new bitmap must appear in each folder.
    const QStringList expected = fileNames("quvex");
    EXPECT_TRUE(expected.contains("ti59-6.bmp"));
    for (const QString& skin : skins) {
        EXPECT_EQ(fileNames(skin), expected) << skin.toStdString();
        for (const QString& file : fileNames(skin)) {
            EXPECT_TRUE(file.endsWith(".bmp")) << skin.toStdString() << '/' << file.toStdString();
        }
    }
}

TEST(SkinFolders, EveryFaceIsA406By776TrueColourBitmap) {
    for (const QString& skin : skinNames()) {
        const auto header = bmpHeader(readAll(kSkinsDir + '/' + skin + "/ti59-6.bmp"));
        // ASSERT rather than EXPECT, because the lines below dereference the optional.
        ASSERT_TRUE(header.has_value()) << skin.toStdString();
        EXPECT_EQ(header->width, 406) << skin.toStdString();
        EXPECT_EQ(header->height, 776) << skin.toStdString();
        EXPECT_EQ(header->bitsPerPixel, 24) << skin.toStdString();
        // Compression 0 is BI_RGB, plain uncompressed pixels.
        EXPECT_EQ(header->compression, 0u) << skin.toStdString();
    }
}

// Share of pixels whose colour differs clearly between two faces.
double differingShare(const QImage& a, const QImage& b) {
    // Walks the size of the first image, so the second must be at least as large. If the first
    // failed to load, the result is 0.0 / 0, a NaN, and the caller's greater-than check fails as
    // it should.
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // The three channel distances add up to a value from 0 to 765. A shift of 20 in each
            // channel gives 60 and doesn't count; 21, 20 and 20 give 61 and do.
            const int distance = std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                                 std::abs(qBlue(p) - qBlue(q));
            if (distance > 60) ++differing;
        }
    }
    return static_cast<double>(differing) / (a.width() * a.height());
}

// Compares each pair once, so six skins make 15 comparisons. At 406 by 776 a face has 315056
// pixels, and more than 78764 of them must differ.
TEST(SkinFolders, FacesLookClearlyDifferent) {
    const QStringList skins = skinNames();
    std::vector<QImage> faces;
    // Loaded in the order of the names, so one index fits both lists in the failure message.
    for (const QString& skin : skins) faces.emplace_back(kSkinsDir + '/' + skin + "/ti59-6.bmp");
    for (std::size_t i = 0; i < faces.size(); ++i) {
        for (std::size_t j = i + 1; j < faces.size(); ++j) {
            EXPECT_GT(differingShare(faces[i], faces[j]), 0.25)
                << skins[static_cast<qsizetype>(i)].toStdString() << " vs "
                << skins[static_cast<qsizetype>(j)].toStdString();
        }
    }
}

// Looks up each folder and file in the zip while counting them. Since all the expected names were
// found, an equal total at the end proves that no other name is present: two skins of three files
// would need 2 + 6 = 8 entries.
TEST(SkinPack, HoldsExactlyTheFoldersAndTheirFiles) {
    const std::map<std::string, ZipEntry> entries = readZip(kSkinPack);
    std::size_t expected = 0;
    for (const QString& skin : skinNames()) {
        // Zip marks a folder by a trailing slash in its name, so the lookup needs it too.
        const auto folder = entries.find(skin.toStdString() + '/');
        ASSERT_NE(folder, entries.end()) << "no folder entry for " << skin.toStdString();
        EXPECT_TRUE(folder->second.folder);
        ++expected;
        for (const QString& file : fileNames(skin)) {
            const std::string name = (skin + '/' + file).toStdString();
            const auto found = entries.find(name);
            ASSERT_NE(found, entries.end()) << "missing " << name;
            EXPECT_FALSE(found->second.folder);
            // A plain comparison inside EXPECT_TRUE keeps a mismatch from printing two whole
            // bitmaps.
            EXPECT_TRUE(found->second.data == readAll(kSkinsDir + '/' + skin + '/' + file))
                << name << " differs from the folder's file";
            ++expected;
        }
    }
    EXPECT_EQ(entries.size(), expected) << "the pack holds entries beyond the skin folders";
}

TEST(SkinPack, IsReproducibleInAnyTimeZone) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString again = temp.filePath("again.zip");
    // A zone far from UTC, given as a rule so it needs no zone database. The
    // child's own allocations in Qt and fontconfig are no concern here.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 TZ=QST-11:30 '" +
                                std::string(QS_ARTGEN) + "' pack '" + kSkinsDir.toStdString() +
                                "' '" + again.toStdString() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_TRUE(readAll(again) == readAll(kSkinPack));
}

}  // namespace
