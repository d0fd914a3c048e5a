/*
 * Checks how platform::System maps Windows paths to host files and back, and how it lists, probes
 * and reads them, against real folders in a temporary Wine prefix. The fixture names the host
 * roots of C: and D:; a test lays out files below them, takes a System from tp_.system(), with a
 * working folder and executable where these matter, and compares its answers. Calls that can fail
 * return a value or an error, so ok() is checked before an error is read. Error kinds are compared
 * as closely as values, since they tell a missing file, a missing path and an unready drive apart.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "platform/windows/system.h"
#include "tests/support/prefix_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::ErrorKind;
using qs_test::TempPrefix;
using Names = std::vector<std::string>;

class SystemFiles : public ::testing::Test {
  protected:
    // Both roots are built from tp_, which is declared first and so is ready by then. GoogleTest
    // makes a new fixture for each test, so no files carry over.
    SystemFiles() : c_(tp_.dir() / "drive_c"), d_(tp_.dir() / "drive_d") {}
    TempPrefix tp_;
    fs::path c_, d_;
};

TEST_F(SystemFiles, CurrentFoldersAndProgramFolderAreWindowsPaths) {
    TempPrefix::makeFolder(d_ / "Work" / "Sub");
    TempPrefix::makeFolder(tp_.dir() / "outside");
    // The working folder is handed over as outside/w/Sub, which lies below no drive by its text.
    // Only following w to drive_d/Work turns it into D:\Work\Sub.
    fs::create_directory_symlink(d_ / "Work", tp_.dir() / "outside" / "w");
    // Only the folder Work\Sub exists; app.exe and its folders are never created here, so
    // programDir() has to cope with a path that is not on disk.
    const auto sys =
        tp_.system(tp_.dir() / "outside" / "w" / "Sub", c_ / "Calc" / "quvex" / "app.exe");
    EXPECT_EQ(sys.currentDrive(), 'D');
    EXPECT_EQ(sys.currentFolder(), "D:\\Work\\Sub");
    // The drive letter may be in either case. C: is not the current drive, so its current folder
    // is its root.
    EXPECT_EQ(sys.driveCurrentFolder('d'), "D:\\Work\\Sub");
    EXPECT_EQ(sys.driveCurrentFolder('c'), "C:\\");
    EXPECT_EQ(sys.programDir(), "C:\\Calc\\quvex");
    // A bare name is joined to the current folder, while a leading backslash keeps only the
    // current drive: "\x" becomes D:\x, not D:\Work\Sub\x.
    EXPECT_EQ(sys.fullPath("x.bmp")->str(), "D:\\Work\\Sub\\x.bmp");
    EXPECT_EQ(sys.fullPath("\\x")->str(), "D:\\x");

    EXPECT_EQ(tp_.system(c_).currentFolder(), "C:\\");
    const auto elsewhere = tp_.system("/");
    EXPECT_EQ(elsewhere.currentFolder(), "Z:\\");
}

TEST_F(SystemFiles, FromProcessReadsPrefixWorkingFolderAndExecutable) {
    TempPrefix::makeFolder(d_ / "Work");
    // The working folder and the environment belong to the whole process, so both are saved here
    // and put back before the first expectation; a failing check then cannot disturb later tests.
    const fs::path oldCwd = fs::current_path();
    const char* old = std::getenv("WINEPREFIX");
    // Copied into a string because the pointer from getenv may no longer be valid after setenv. An
    // empty optional records that the variable was unset, which is restored as unset and not as an
    // empty value.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("WINEPREFIX", tp_.prefix().c_str(), 1);
    fs::current_path(d_ / "Work");
    const auto sys = platform::System::fromProcess();
    fs::current_path(oldCwd);
    saved ? ::setenv("WINEPREFIX", saved->c_str(), 1) : ::unsetenv("WINEPREFIX");

    EXPECT_EQ(sys.currentFolder(), "D:\\Work");
    EXPECT_EQ(sys.drives().drives().size(), 4u);  // C: D: E: and Z: for "/"
    // This test program lies outside the prefix's drives, so on Z:.
    const std::string exeDir = fs::canonical("/proc/self/exe").parent_path().string();
    std::string want = "Z:" + exeDir;
    for (char& ch : want) ch = ch == '/' ? '\\' : ch;
    EXPECT_EQ(sys.programDir(), want);
}

TEST_F(SystemFiles, ToHostFindsNamesWithoutRegardToCase) {
    TempPrefix::writeFile(c_ / "Skins" / "Blue" / "TI59-6.BMP", "face");
    TempPrefix::writeFile(c_ / "Ärger" / "Datei.bmp", "x");
    // Two files whose names differ only in case need a host file system that tells case apart.
    // They show that an exact match wins over a case variant.
    TempPrefix::writeFile(c_ / "Twin" / "a.bmp", "lower");
    TempPrefix::writeFile(c_ / "Twin" / "A.BMP", "upper");
    const auto sys = tp_.system();
    const std::vector<std::pair<std::string, fs::path>> rows = {
        {"c:\\skins\\BLUE\\ti59-6.bmp", c_ / "Skins" / "Blue" / "TI59-6.BMP"},
        {"C:/SKINS/blue", c_ / "Skins" / "Blue"},
        {"C:\\ärger\\DATEI.BMP", c_ / "Ärger" / "Datei.bmp"},
        {"C:\\ÄRGER", c_ / "Ärger"},
        {"C:\\Skins\\New.bmp", c_ / "Skins" / "New.bmp"},       // missing: kept as written
        {"C:\\nope\\Deeper\\X", c_ / "nope" / "Deeper" / "X"},  // below a missing folder too
        {"C:\\Twin\\a.bmp", c_ / "Twin" / "a.bmp"},             // the exact name first
        {"C:\\Twin\\A.BMP", c_ / "Twin" / "A.BMP"},
        {"C:\\", c_},
        {"D:\\", d_},
    };
    for (const auto& [win, host] : rows) {
        auto got = sys.toHost(win);
        ASSERT_TRUE(got.ok()) << win << ": " << got.error().message();
        EXPECT_EQ(*got, host) << win;
    }
    // Only a case variant exists twice: one of them, the same one each time.
    auto twin = sys.toHost("C:\\twin\\A.bmp");
    ASSERT_TRUE(twin.ok());
    // "A.bmp" matches neither file exactly, so both are candidates. The expected one, A.BMP, is
    // also the first in byte order.
    EXPECT_EQ(*twin, c_ / "Twin" / "A.BMP");
}

TEST_F(SystemFiles, ToHostNeverLeavesTheDrive) {
    // Lies beside drive_c, so a path that climbs one level above the root of C: would reach it.
    TempPrefix::writeFile(tp_.dir() / "secret", "outside");
    TempPrefix::makeFolder(c_ / "a");
    // The working folder matters for the relative row: from C:\a, "..\..\secret" climbs one level
    // more than the drive has.
    const auto sys = tp_.system(c_ / "a");
    const std::string hostile[] = {
        "C:\\..\\secret",  "C:\\a\\..\\..\\..\\secret", "C:/a/../../secret", "..\\..\\secret",
        "C:\\...\\secret", "C:\\a\\.. \\secret",        "C:\\a\\b:c",        "C:\\a\\*",
        "C:\\a\\x\x1f",    "C:\\a\\..\\/..\\secret",
    };
    for (const std::string& win : hostile) {
        auto got = sys.toHost(win);
        // Two outcomes are accepted: a refusal with BadFileName, or a path that stays inside the
        // drive and names nothing that exists.
        if (!got.ok()) {
            EXPECT_EQ(got.error().kind, ErrorKind::BadFileName) << win;
            continue;
        }
        // Compares the paths as text, without touching the disk. The secret file would come out as
        // "../secret", and paths that cannot be related come out empty, which is tested first
        // because begin() must not be dereferenced then.
        const fs::path rel = got->lexically_relative(c_);
        EXPECT_FALSE(rel.empty() || *rel.begin() == "..") << win << " -> " << *got;
        EXPECT_FALSE(fs::exists(*got)) << win << " reached " << *got;
    }
}

TEST_F(SystemFiles, DrivesThatAreNotThereOrNotReady) {
    const auto sys = tp_.system();
    // E: is a drive of the prefix that is not ready, while Q: is no drive at all; the two give
    // different error kinds. The error carries the Windows path that was asked for.
    auto e = sys.toHost("E:\\x");
    ASSERT_FALSE(e.ok());
    EXPECT_EQ(e.error().kind, ErrorKind::DeviceUnavailable);
    EXPECT_EQ(e.error().path, "E:\\x");
    auto q = sys.toHost("Q:\\x");
    ASSERT_FALSE(q.ok());
    EXPECT_EQ(q.error().kind, ErrorKind::PathNotFound);
    // folderExists() has no error to return, so an unready drive simply counts as no folder.
    EXPECT_FALSE(sys.folderExists("E:\\"));
    EXPECT_TRUE(sys.folderExists("c:\\"));
    auto files = sys.files("E:\\", "*.bmp");
    ASSERT_FALSE(files.ok());
    EXPECT_EQ(files.error().kind, ErrorKind::DeviceUnavailable);
}

// Host folders reached through a link outside the drives still map onto them.
TEST_F(SystemFiles, WorkingAndProgramFoldersMapThroughLinks) {
    TempPrefix::makeFolder(c_ / "Skins" / "app");
    fs::create_directory_symlink(c_ / "Skins", tp_.dir() / "skins_link");
    // The folder app exists behind the link but quvex-skins does not, so the program's folder must
    // be resolved even when the file itself cannot be.
    const auto sys = tp_.system(tp_.dir() / "skins_link", tp_.dir() / "skins_link/app/quvex-skins");
    EXPECT_EQ(sys.currentFolder(), "C:\\Skins");
    EXPECT_EQ(sys.programDir(), "C:\\Skins\\app");
    EXPECT_EQ(tp_.system(d_).currentFolder(), "D:\\");
}

TEST_F(SystemFiles, FilesListsMatchingVisibleFilesSortedWithoutCase) {
    const fs::path dir = c_ / "Skins" / "Blue";
    // The names test the edges of "*.bmp": the extension matches in any case but must end the
    // name, so c.bmpx and d.bmp.txt drop out, and a leading dot hides a file.
    for (const char* name : {"zeta.BMP", "FACE.BMP", "b.bmp", "a.Bmp", "c.bmpx", "d.bmp.txt",
                             ".hidden.bmp", "Ärger.bmp", "notes.txt"}) {
        TempPrefix::writeFile(dir / name, name);
    }
    TempPrefix::makeFolder(dir / "folder.bmp");
    // A link counts as what it points to: link.bmp reaches a file and is listed under its own
    // name, while dead.bmp reaches nothing and is left out, as is the folder.
    fs::create_symlink("FACE.BMP", dir / "link.bmp");
    fs::create_symlink("nowhere.bmp", dir / "dead.bmp");
    const auto sys = tp_.system();
    auto got = sys.files("c:\\skins\\blue", "*.bmp");
    ASSERT_TRUE(got.ok()) << got.error().message();
    // In byte order FACE.BMP would come first; ignoring case puts it between b.bmp and link.bmp.
    // The name beginning with Ä sorts after z.
    EXPECT_EQ(*got, (Names{"a.Bmp", "b.bmp", "FACE.BMP", "link.bmp", "zeta.BMP", "Ärger.bmp"}));
    EXPECT_EQ(*sys.files("C:\\Skins\\Blue", "*.TXT"), (Names{"d.bmp.txt", "notes.txt"}));

    auto missing = sys.files("C:\\Skins\\Red", "*.bmp");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind, ErrorKind::PathNotFound);
    EXPECT_EQ(missing.error().path, "C:\\Skins\\Red");
}

TEST_F(SystemFiles, SubfoldersListsVisibleFoldersAndLinksToFolders) {
    for (const char* name : {"beta", "Alpha", ".hidden", "Ärger", "gamma"}) {
        TempPrefix::makeFolder(c_ / "Skins" / name);
    }
    TempPrefix::writeFile(c_ / "Skins" / "file.txt", "x");
    // A link to a folder is listed even when it leads to another drive, here the root of D:. The
    // link to a file below is not.
    fs::create_directory_symlink(d_, c_ / "Skins" / "Delta");
    fs::create_symlink(c_ / "Skins" / "file.txt", c_ / "Skins" / "filelink");
    const auto sys = tp_.system();
    auto got = sys.subfolders("C:\\SKINS");
    ASSERT_TRUE(got.ok()) << got.error().message();
    EXPECT_EQ(*got, (Names{"Alpha", "beta", "Delta", "gamma", "Ärger"}));
    EXPECT_EQ(*sys.subfolders("C:\\"), Names{"Skins"});
}

TEST_F(SystemFiles, ProbeAndReadTellMissingFileFromMissingPath) {
    TempPrefix::writeFile(c_ / "quvex" / "Skins.INI", "[Directories]\n");
    const auto sys = tp_.system();
    EXPECT_TRUE(sys.probeOpen("C:\\QUVEX\\skins.ini").ok());
    EXPECT_EQ(*sys.readFile("c:\\quvex\\skins.ini", 100),
              (std::vector<std::uint8_t>{'[', 'D', 'i', 'r', 'e', 'c', 't', 'o', 'r', 'i', 'e', 's',
                                         ']', '\n'}));

    struct Row {
        std::string path;
        ErrorKind kind;
    };
    const Row rows[] = {
        {"C:\\quvex\\none.ini", ErrorKind::FileNotFound},
        {"C:\\nofolder\\skins.ini", ErrorKind::PathNotFound},
        {"C:\\quvex", ErrorKind::PermissionDenied},  // a folder is not a file to open
        {"E:\\skins.ini", ErrorKind::DeviceUnavailable},
        {"C:\\quvex\\sk?ns.ini", ErrorKind::BadFileName},
    };
    // Probing, reading and opening must agree on the kind of error, so a caller may use any of
    // them first and handle the failure in the same way.
    for (const auto& r : rows) {
        auto probe = sys.probeOpen(r.path);
        ASSERT_FALSE(probe.ok()) << r.path;
        EXPECT_EQ(probe.error().kind, r.kind) << r.path;
        auto read = sys.readFile(r.path, 100);
        ASSERT_FALSE(read.ok()) << r.path;
        EXPECT_EQ(read.error().kind, r.kind) << r.path;
        auto input = sys.openInput(r.path, 100);
        ASSERT_FALSE(input.ok()) << r.path;
        EXPECT_EQ(input.error().kind, r.kind) << r.path;
    }
    // The file has 14 bytes and the limit is inclusive: 13 is refused with an error instead of
    // returning a shortened result, and 14 reads it all.
    auto big = sys.readFile("C:\\quvex\\skins.ini", 13);
    ASSERT_FALSE(big.ok());
    EXPECT_EQ(big.error().kind, ErrorKind::IoError);
    EXPECT_EQ(sys.readFile("C:\\quvex\\skins.ini", 14)->size(), 14u);
}

// A file read in parts: any part by offset, nothing past the size it had
// when opened, a file cut short since then is an error; what is no regular
// file or too large is refused, and a FIFO never makes it wait.
TEST_F(SystemFiles, OpenInputReadsPartsOfARegularFile) {
    const fs::path host = TempPrefix::writeFile(c_ / "quvex" / "Face.bmp", "0123456789");
    const auto sys = tp_.system();
    auto file = sys.openInput("c:\\QUVEX\\face.bmp", 10);
    ASSERT_TRUE(file.ok()) << file.error().message();
    EXPECT_EQ(file->size(), 10u);
    // The path keeps the caller's spelling, not the host's Face.bmp, and later errors report the
    // same text.
    EXPECT_EQ(file->path(), "C:\\QUVEX\\face.bmp");
    std::vector<std::uint8_t> part(4);
    ASSERT_TRUE(file->readAt(3, part).ok());
    EXPECT_EQ(std::string(part.begin(), part.end()), "3456");
    // The size of the span is the number of bytes wanted. From offset 6 four bytes end exactly at
    // 10; from 7 they would end at 11, so that read fails instead of giving three bytes.
    EXPECT_TRUE(file->readAt(6, part).ok());
    EXPECT_FALSE(file->readAt(7, part).ok());  // past the end
    // Even a read of no bytes fails when its offset lies beyond the size.
    EXPECT_FALSE(file->readAt(11, std::span(part).first(0)).ok());

    // Bytes 3 to 6 are within the 10 recorded at opening but no longer all in the file, so the
    // check against that size passes and the read itself has to notice the loss.
    fs::resize_file(host, 5);
    auto cut = file->readAt(3, part);
    ASSERT_FALSE(cut.ok());
    EXPECT_EQ(cut.error().kind, ErrorKind::IoError);
    EXPECT_EQ(cut.error().path, "C:\\QUVEX\\face.bmp");

    // The file now has 5 bytes, so a limit of 4 is one too few.
    auto big = sys.openInput("C:\\quvex\\face.bmp", 4);
    ASSERT_FALSE(big.ok());
    EXPECT_EQ(big.error().kind, ErrorKind::IoError);

    ASSERT_EQ(::mkfifo((c_ / "quvex" / "pipe.bmp").c_str(), 0600), 0);
    auto pipe = sys.openInput("C:\\quvex\\pipe.bmp", 100);
    ASSERT_FALSE(pipe.ok());
    EXPECT_EQ(pipe.error().kind, ErrorKind::IoError);
}

}  // namespace

// A file opened in a folder resolved once is the file its path names, for
// every kind of name a listing or a caller gives, and fails alike.
TEST_F(SystemFiles, OpenInputInAResolvedFolderOpensWhatItsPathOpens) {
    const fs::path q = c_ / "quvex";
    TempPrefix::writeFile(q / "Face.bmp", "face");
    TempPrefix::writeFile(q / "A.bmp", "upper");
    TempPrefix::writeFile(q / "a.bmp", "lower");
    // Windows drops the trailing dot: the name is another file there.
    TempPrefix::writeFile(q / "dot.bmp", "windows");
    TempPrefix::writeFile(q / "dot.bmp.", "host");
    TempPrefix::writeFile(c_ / "up.bmp", "above");
    TempPrefix::makeFolder(q / "sub");
    ASSERT_EQ(::mkfifo((q / "pipe.bmp").c_str(), 0600), 0);
    const auto sys = tp_.system();
    const auto folder = sys.resolve("c:\\QUVEX");
    ASSERT_TRUE(folder.ok());

    for (const char* name : {"Face.bmp", "FACE.BMP", "A.bmp", "a.bmp", "dot.bmp.", "..\\up.bmp",
                             "none.bmp", "sub", "pipe.bmp", "sk?ns.bmp"}) {
        // Opening by full path is the reference. The test does not state which names succeed, only
        // that both ways agree.
        auto byPath = sys.openInput(std::string("C:\\QUVEX\\") + name, 100);
        auto inFolder = sys.openInput(*folder, name, 100);
        ASSERT_EQ(inFolder.ok(), byPath.ok()) << name;
        if (!byPath) {
            EXPECT_EQ(inFolder.error().kind, byPath.error().kind) << name;
            // The error must hold the full Windows path, although the second call was given only a
            // name.
            EXPECT_EQ(inFolder.error().path, byPath.error().path) << name;
            continue;
        }
        EXPECT_EQ(inFolder->path(), byPath->path()) << name;
        // Equal paths do not prove that the same file was opened, as A.bmp and a.bmp or the two
        // dot files could be mixed up; the inode tells them apart.
        EXPECT_EQ(inFolder->stamp().inode, byPath->stamp().inode) << name;
    }
    EXPECT_FALSE(sys.openInput(*folder, "Face.bmp", 3).ok());  // over the limit
}
