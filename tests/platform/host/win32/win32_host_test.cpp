// The win32 side of host/ against the real Windows calls (under Wine in
// the test command): hidden names, replacing renames, files held by another
// program, the folder lock, and what listings and identities say.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/host/host.h"

namespace {

namespace fs = std::filesystem;
namespace host = platform::host;
using platform::Fd;

// Gives each test an empty folder of its own under the temporary one. The helpers write, read and
// query attributes without going through host/, so what they say is independent of the code under
// test.
class Win32Host : public testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() / (L"qs-win32-" + std::to_wstring(::GetCurrentProcessId()) +
                                         L"-" + std::to_wstring(counter_++));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // A test may leave a file read-only, and Windows refuses to delete such a file; the
        // attributes are reset first so that remove_all can clear the folder.
        for (const auto& e : fs::recursive_directory_iterator(dir_)) {
            ::SetFileAttributesW(e.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        fs::remove_all(dir_);
    }
    // The stream is a temporary, closed at the end of its statement, so no handle is left open on
    // the file when the path is returned. Binary mode keeps the bytes as given.
    fs::path write(const std::wstring& name, const std::string& bytes) {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // A file that cannot be opened reads as an empty string, so the tests compare against contents
    // that are not empty.
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing file would
    // pass for hidden. False therefore means either visible or not there.
    static bool hidden(const fs::path& p) {
        const DWORD a = ::GetFileAttributesW(p.c_str());
        return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_HIDDEN);
    }
    fs::path dir_;
    static inline int counter_ = 0;
};

struct HiddenRow {
    const wchar_t* name;
    bool hidden;
};

TEST_F(Win32Host, OurNamesAreMadeHiddenAndOthersAreNot) {
    // Only a name that begins with .~qs- is hidden: a leading dot alone is not enough, nor is the
    // same text further on, as in x.~qs-.
    const HiddenRow rows[] = {{L".~qs-stage-1-1.tmp", true},
                              {L"face.bmp", false},
                              {L".hidden-by-dot-only", false},
                              {L"x.~qs-", false}};
    for (const auto& row : rows) {
        Fd file;
        ASSERT_EQ(
            host::create(dir_ / row.name, 0644, host::Bits::LessUmask, host::Purpose::Data, file),
            0);
        EXPECT_EQ(hidden(dir_ / row.name), row.hidden) << fs::path(row.name).string();
        // The suffix goes at the end so that the start of the name, which decides, stays the same
        // for the folder.
        const fs::path folder = dir_ / (std::wstring(row.name) + L"-dir");
        ASSERT_EQ(host::makeFolder(folder, host::Sharing::Private), 0);
        EXPECT_EQ(hidden(folder), row.hidden && std::wstring(row.name).rfind(L".~qs-", 0) == 0)
            << folder.string();
    }
}

struct RenameRow {
    const wchar_t* from;
    const wchar_t* to;
    bool hiddenAfter;
};

// An unpacked file leaves its hidden name for its own and must show; a file
// kept aside under our name must not.
TEST_F(Win32Host, ARenameGivesTheNewNameItsOwnVisibility) {
    // The target names all differ and the files stay in the folder, so Replace::No never meets a
    // name already taken.
    const RenameRow rows[] = {{L".~qs-unpack-1.tmp", L"ti59-6.bmp", false},
                              {L"old.bmp", L".~qs-keep-1-1.tmp", true},
                              {L".~qs-a.tmp", L".~qs-b.tmp", true},
                              {L"a.bmp", L"b.bmp", false}};
    for (const auto& row : rows) {
        Fd file;
        ASSERT_EQ(
            host::create(dir_ / row.from, 0644, host::Bits::LessUmask, host::Purpose::Data, file),
            0);
        file.close();
        ASSERT_EQ(host::rename(dir_ / row.from, dir_ / row.to, host::Replace::No), 0);
        EXPECT_EQ(hidden(dir_ / row.to), row.hiddenAfter) << fs::path(row.to).string();
    }
}

TEST_F(Win32Host, ReplacingRenamesReplaceOnlyWhenAsked) {
    const fs::path a = write(L"a.bmp", "new"), b = write(L"b.bmp", "old");
    // The refused rename must leave both files untouched, which also lets the next call use the
    // same pair.
    EXPECT_EQ(host::rename(a, b, host::Replace::No), EEXIST);
    EXPECT_EQ(read(a), "new");
    EXPECT_EQ(read(b), "old");
    ASSERT_EQ(host::rename(a, b, host::Replace::Yes), 0);
    EXPECT_FALSE(fs::exists(a));
    EXPECT_EQ(read(b), "new");
}

// Another program holding the file without delete sharing, as a virus
// scanner or an image editor does; reading it stays possible.
HANDLE holdWithoutSharing(const fs::path& p) {
    // Sharing only reads lets others open the file to read it, while deleting it or renaming over
    // it fails until this handle is closed. Closing it is up to the caller.
    return ::CreateFileW(p.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                         nullptr);
}

TEST_F(Win32Host, AFileHeldWithoutSharingIsWaitedForThenReportedBusy) {
    const fs::path held = write(L"face.bmp", "held"), other = write(L"new.bmp", "new");
    HANDLE h = holdWithoutSharing(held);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(host::rename(other, held, host::Replace::Yes), EBUSY);
    EXPECT_EQ(host::remove(held), EBUSY);
    const auto waited = std::chrono::steady_clock::now() - start;
    // Two calls of about 2 s come to about 4 s; the bound of 3.5 s leaves room for waits that end
    // a little early, yet one call that gave up at once would still fail it.
    EXPECT_GE(waited, std::chrono::milliseconds(3500)) << "each call waits about 2 s";
    EXPECT_EQ(read(held), "held");
    EXPECT_EQ(read(other), "new");

    // Let go while a call is waiting: it goes through.
    std::thread release([h] {
        // 300 ms is well inside the wait of about 2 s, so the rename should first meet the held
        // file and then succeed on a later try.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::CloseHandle(h);
    });
    // EXPECT and not ASSERT: an early return would skip the join, and destroying a thread not yet
    // joined ends the program.
    EXPECT_EQ(host::rename(other, held, host::Replace::Yes), 0);
    release.join();
    EXPECT_EQ(read(held), "new");
}

TEST_F(Win32Host, OneLockPerFolderGoneWithItsHolder) {
    Fd first, second;
    // Two separate opens of the same folder stand for two programs that want its lock.
    ASSERT_EQ(host::open(dir_, host::Open::Folder, first), 0);
    ASSERT_EQ(host::open(dir_, host::Open::Folder, second), 0);
    ASSERT_EQ(host::tryLock(first), 0);
    EXPECT_EQ(host::tryLock(second), EWOULDBLOCK);
    // Closing the descriptor is the only release here. The second one, refused before, can then
    // take the lock without being opened again.
    first.close();
    ASSERT_EQ(host::tryLock(second), 0);
    second.close();
    // Nothing of the lock is left in the user's folder.
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(Win32Host, ListingsTellHiddenAndSystemNamesAndKinds) {
    write(L"plain.bmp", "");
    const fs::path h = write(L"hidden.bmp", ""), s = write(L"system.bmp", "");
    ::SetFileAttributesW(h.c_str(), FILE_ATTRIBUTE_HIDDEN);
    ::SetFileAttributesW(s.c_str(), FILE_ATTRIBUTE_SYSTEM);
    fs::create_directory(dir_ / L"Folder");
    std::vector<host::Entry> entries;
    ASSERT_EQ(host::listFolder(dir_, host::Kinds::Kept, entries), 0);
    // The three files and the folder: hidden and system entries are listed too, only marked, and
    // the entries for the folder itself and its parent are left out.
    ASSERT_EQ(entries.size(), 4u);
    for (const auto& e : entries) {
        // The system attribute alone is enough to count as hidden.
        EXPECT_EQ(e.hidden, e.name == "hidden.bmp" || e.name == "system.bmp") << e.name;
        EXPECT_EQ(e.kind, e.name == "Folder" ? host::Kind::Folder : host::Kind::File) << e.name;
    }
    entries.clear();
    EXPECT_EQ(host::listFolder(dir_ / L"missing", host::Kinds::Kept, entries), ENOENT);
}

TEST_F(Win32Host, StatusTellsReadOnlyAndOneIdentityWhateverTheCase) {
    const fs::path p = write(L"Face.BMP", "12345");
    host::FileInfo one, two;
    ASSERT_EQ(host::statusOf(p, host::Links::Follow, one), 0);
    // The file was made as Face.BMP and is asked for here as face.bmp; equal ids are how two
    // spellings are known to be one file.
    ASSERT_EQ(host::statusOf(dir_ / L"face.bmp", host::Links::Follow, two), 0);
    EXPECT_EQ(one.id, two.id);
    EXPECT_EQ(one.size, 5u);
    EXPECT_EQ(one.kind, host::Kind::File);
    EXPECT_FALSE(one.readOnly);
    ::SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_READONLY);
    // Asked again because the FileInfo holds what was true at the earlier call.
    ASSERT_EQ(host::statusOf(p, host::Links::Follow, one), 0);
    EXPECT_TRUE(one.readOnly);
    EXPECT_EQ(host::statusOf(dir_ / L"none.bmp", host::Links::Follow, one), ENOENT);
}

TEST_F(Win32Host, PositionalReadsLeaveTheOffsetAlone) {
    const fs::path p = write(L"data.bin", "0123456789");
    Fd f;
    ASSERT_EQ(host::open(p, host::Open::Read, f), 0);
    char buf[4] = {};
    std::size_t got = 0;
    ASSERT_EQ(host::readInto(f, buf, 2, got), 0);
    // The first read moved the offset from 0 to 2. This one takes the four bytes from position 6,
    // "6789", and the offset must still be 2 afterwards.
    ASSERT_EQ(host::readInto(f, buf, 4, got, 6), 0);
    EXPECT_EQ(std::string(buf, got), "6789");
    std::uint64_t at = 0;
    ASSERT_EQ(host::offsetOf(f, at), 0);
    EXPECT_EQ(at, 2u);
    // Only positions 8 and 9 are left of the ten bytes, so a request for four gets two and still
    // returns 0.
    ASSERT_EQ(host::readInto(f, buf, 4, got, 8), 0);
    EXPECT_EQ(got, 2u) << "a short read is the end";
}

TEST_F(Win32Host, TheFileSystemOfAFolderStillToBeMade) {
    host::FileSystem fsys;
    // Neither of the two levels exists, so the answer has to come from the nearest folder that
    // does.
    ASSERT_EQ(host::fileSystemOf(dir_ / L"not" / L"yet", fsys), 0);
    // GetVolumeInformationW's name: Wine says NTFS for a drive on a host
    // folder, and NTFS takes a file's clusters as its data comes.
    EXPECT_EQ(fsys.kind, "NTFS");
    EXPECT_FALSE(fsys.allocatesAtWriteBack);
    ASSERT_TRUE(fsys.free.has_value());
    EXPECT_GT(fsys.free->bytes, 0u);
    EXPECT_GT(fsys.free->block, 0u);
    Fd f;
    // A file just written and still open, so that both syncs are called with new data in the
    // folder.
    ASSERT_EQ(host::create(dir_ / L"staged", 0644, host::Bits::Exact, host::Purpose::Data, f), 0);
    ASSERT_EQ(host::writeAll(f, "abc", 3), 0);
    EXPECT_EQ(host::syncFileSystem(dir_), 0);
    EXPECT_EQ(host::syncFolder(dir_), 0);
}

}  // namespace
