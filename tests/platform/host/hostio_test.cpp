// The one read loop, write loop, exclusive create and owned fd that every
// area's file access goes through: short reads and writes, files that grow
// or shrink after fstat, limits, offsets and permission bits.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/hostio.h"
#include "tests/support/prefix_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::Fd;
using namespace platform::host;
using platform::host::Bits;
using platform::host::FileInfo;
using platform::host::Status;
using qs_test::TempPrefix;
namespace host = platform::host;

// Bytes that differ from their neighbours, so a chunk read twice or
// skipped shows.
std::string pattern(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return s;
}

Fd openRead(const fs::path& p) {
    return Fd(::open(p.c_str(), O_RDONLY | O_CLOEXEC));
}

// The exclusive create, with its answer beside the file.
struct Created {
    Fd fd;
    Status err;
};
Created createNew(const fs::path& p, mode_t bits, Bits how) {
    Created c{Fd(), 0};
    c.err = host::create(p, bits, how, host::Purpose::Record, c.fd);
    return c;
}

struct RestCase {
    const char* name;
    std::size_t fileBytes;
    std::size_t expected;  // what fstat said when the file was opened
    std::size_t limit;
    bool over;  // the file is over the limit: read stops soon after it
};

std::ostream& operator<<(std::ostream& os, const RestCase& c) {
    return os << c.name;
}

const RestCase kRestCases[] = {
    {"as_stat_said", 10000, 10000, kNoLimit, false},
    {"grew_past_stat", 10000, 100, kNoLimit, false},
    {"grew_by_many_small_reads", 50000, 4096, kNoLimit, false},
    {"shrank_since_stat", 300, 5000, kNoLimit, false},
    {"stat_said_nothing", 9000, 0, kNoLimit, false},
    {"empty", 0, 0, kNoLimit, false},
    {"exactly_the_limit", 4096, 4096, 4096, false},
    {"grew_up_to_the_limit", 5000, 10, 5000, false},
    {"over_the_limit", 100000, 100000, 40, true},
    {"grew_over_the_limit", 100000, 30, 40, true},
};

class ReadRest : public ::testing::TestWithParam<RestCase> {};

TEST_P(ReadRest, ReadsToTheEndOrOnePastTheLimit) {
    const RestCase& c = GetParam();
    TempPrefix tp;
    const std::string content = pattern(c.fileBytes);
    const fs::path file = TempPrefix::writeFile(tp.dir() / "f", content);
    const Fd fd = openRead(file);
    ASSERT_TRUE(fd.valid());

    std::string text;
    ASSERT_EQ(readRest(fd, text, c.expected, c.limit), 0);
    if (c.over) {
        EXPECT_GT(text.size(), c.limit);         // how the caller tells it is over
        EXPECT_LT(text.size(), content.size());  // and not read to its end
        EXPECT_EQ(text, content.substr(0, text.size()));
    } else {
        EXPECT_EQ(text, content);
    }

    // The same into bytes, as System::readFile takes them.
    ASSERT_EQ(::lseek(fd.get(), 0, SEEK_SET), 0);
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(readRest(fd, bytes, c.expected, c.limit), 0);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadRest, ::testing::ValuesIn(kRestCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A pipe hands over what its writer wrote so far: a short read is not the end.
TEST(ReadLoop, ShortReadsFromAPipeAreNotTheEnd) {
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    Fd in(p[0]), out(p[1]);
    const std::string content = pattern(50000);
    std::thread writer([&] {
        for (std::size_t at = 0; at < content.size(); at += 999) {
            const std::size_t n = std::min<std::size_t>(999, content.size() - at);
            ASSERT_EQ(host::writeAll(out, content.data() + at, n), 0);
            std::this_thread::yield();
        }
        out.close();
    });
    std::string head(20000, '\0');
    std::size_t got = 0;
    const Status first = host::readInto(in, head.data(), head.size(), got);
    std::string rest;
    const int err = readRest(in, rest, 0, kNoLimit);
    writer.join();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(got, head.size());
    EXPECT_EQ(err, 0);
    EXPECT_EQ(head + rest, content);
}

TEST(ReadLoop, AtAnOffsetReadsThereAndEndsShortAtTheEnd) {
    TempPrefix tp;
    const std::string content = pattern(1000);
    const Fd fd = openRead(TempPrefix::writeFile(tp.dir() / "f", content));
    std::string part(300, '\0');
    std::size_t got = 0;
    EXPECT_EQ(host::readInto(fd, part.data(), part.size(), got, 600), 0);
    EXPECT_EQ(got, 300u);
    EXPECT_EQ(part, content.substr(600, 300));
    EXPECT_EQ(host::readInto(fd, part.data(), part.size(), got, 900), 0);
    EXPECT_EQ(got, 100u);
    EXPECT_EQ(part.substr(0, 100), content.substr(900));
    // A positioned read leaves the file's own offset alone.
    EXPECT_EQ(::lseek(fd.get(), 0, SEEK_CUR), 0);
}

TEST(ReadLoop, AnErrorIsReturnedNotTakenForTheEnd) {
    TempPrefix tp;
    const fs::path file = TempPrefix::writeFile(tp.dir() / "f", "abc");
    const Fd writeOnly(::open(file.c_str(), O_WRONLY | O_CLOEXEC));
    std::string text;
    EXPECT_EQ(readRest(writeOnly, text, 3, kNoLimit), EBADF);
    const Fd folder(::open(tp.dir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    char buf[8];
    std::size_t got = 0;
    EXPECT_EQ(host::readInto(folder, buf, sizeof buf, got), EISDIR);
}

TEST(WriteLoop, WritesEverythingThroughAPipeAndAtAnOffset) {
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    Fd in(p[0]), out(p[1]);
    const std::string content = pattern(300000);  // several pipe buffers
    std::string got;
    std::thread reader([&] { readRest(in, got, 0, kNoLimit); });
    EXPECT_EQ(host::writeAll(out, content.data(), content.size()), 0);
    out.close();
    reader.join();
    EXPECT_EQ(got, content);

    TempPrefix tp;
    const fs::path file = tp.dir() / "f";
    const Fd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    ASSERT_EQ(host::writeAll(fd, "head", 4), 0);
    ASSERT_EQ(host::writeAll(fd, "tail", 4, 10), 0);
    EXPECT_EQ(TempPrefix::readFile(file), std::string("head\0\0\0\0\0\0tail", 14));
    // A positioned write leaves the file's own offset where it was.
    EXPECT_EQ(::lseek(fd.get(), 0, SEEK_CUR), 4);
}

TEST(WriteLoop, AFullDeviceIsAnError) {
    const Fd full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
    ASSERT_TRUE(full.valid()) << "/dev/full is missing";
    EXPECT_EQ(host::writeAll(full, "x", 1), ENOSPC);
}

struct CreateCase {
    const char* name;
    mode_t mode;
    Bits bits;
    mode_t umaskBits;
    mode_t want;
};

std::ostream& operator<<(std::ostream& os, const CreateCase& c) {
    return os << c.name;
}

const CreateCase kCreateCases[] = {
    {"less_umask", 0666, Bits::LessUmask, 022, 0644},
    {"less_a_strict_umask", 0666, Bits::LessUmask, 077, 0600},
    {"exact_despite_umask", 0664, Bits::Exact, 077, 0664},
    {"exact_read_only", 0444, Bits::Exact, 022, 0444},
    {"exact_drops_type_bits", S_IFREG | 0640, Bits::Exact, 0, 0640},
};

class CreateAt : public ::testing::TestWithParam<CreateCase> {};

TEST_P(CreateAt, MakesANewFileWithTheBitsAsked) {
    const CreateCase& c = GetParam();
    TempPrefix tp;
    const fs::path file = tp.dir() / "new";
    const mode_t before = ::umask(c.umaskBits);
    const Created made = createNew(file, c.mode, c.bits);
    ::umask(before);
    ASSERT_EQ(made.err, 0) << std::strerror(made.err);
    EXPECT_EQ(host::writeAll(made.fd, "x", 1), 0);  // open for writing, even when read-only
    struct stat st;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.want);
}

INSTANTIATE_TEST_SUITE_P(Cases, CreateAt, ::testing::ValuesIn(kCreateCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(CreateAtTaken, NeverOpensWhatIsThere) {
    TempPrefix tp;
    const fs::path file = TempPrefix::writeFile(tp.dir() / "there", "kept");
    fs::create_symlink(tp.dir() / "target", tp.dir() / "link");
    for (const fs::path& p : {file, tp.dir() / "link"}) {
        const Created made = createNew(p, 0644, Bits::Exact);
        EXPECT_FALSE(made.fd.valid()) << p;
        EXPECT_EQ(made.err, EEXIST) << p;
    }
    EXPECT_EQ(TempPrefix::readFile(file), "kept");
    EXPECT_FALSE(fs::exists(tp.dir() / "target"));  // a link is not followed
}

// Recovery knows its own files by these: a wrong device or inode would
// leave a killed apply's files for good.
TEST(HeldStatus, SaysOfAFileJustWrittenWhatItsPathSays) {
    TempPrefix tp;
    const fs::path file = tp.dir() / "written";
    Created made = createNew(file, 0640, Bits::Exact);
    ASSERT_EQ(made.err, 0) << std::strerror(made.err);
    const std::string data(3000, 'x');
    ASSERT_EQ(host::writeAll(made.fd, data.data(), data.size()), 0);
    FileInfo open, byPath;
    ASSERT_EQ(host::heldStatusOf(made.fd, open), 0);
    ASSERT_EQ(host::statusOf(file, host::Links::Keep, byPath), 0);
    EXPECT_EQ(open.id, byPath.id);
    EXPECT_EQ(open.size, 3000u);
    EXPECT_EQ(open.kind, host::Kind::File);
    EXPECT_EQ(open.permissions, byPath.permissions);
    EXPECT_EQ(open.permissions, 0640u);
    struct stat st;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(open.id.inode, static_cast<std::uint64_t>(st.st_ino));
    EXPECT_EQ(open.modified, (host::Time{st.st_mtim.tv_sec, st.st_mtim.tv_nsec}));
    Fd closed(made.fd.get());
    ASSERT_EQ(made.fd.close(), 0);
    EXPECT_EQ(host::heldStatusOf(closed, open), EBADF);
    static_cast<void>(closed.release());  // its number may be another's by now
}

// Asked of a folder still to be made (a skins folder on first use) as
// much as of one that stands: the answer is its file system's, by its kind.
TEST(AllocatesAtWriteBack, AnswersForTheFileSystemAFolderIsOrWouldBeOn) {
    TempPrefix tp;
    struct Row {
        const char* type;
        bool answer;
    };
    for (const Row row : {Row{"tmpfs", true}, Row{"ramfs", false}}) {
        SCOPED_TRACE(row.type);
        const fs::path at = tp.dir() / row.type;
        fs::create_directories(at);
        ASSERT_EQ(::mount("qs-test", at.c_str(), row.type, 0, nullptr), 0)
            << "mounting needs root: " << std::strerror(errno);
        EXPECT_EQ(allocatesAtWriteBack(at), row.answer);
        EXPECT_EQ(allocatesAtWriteBack(at / "not" / "made" / "yet"), row.answer);
        host::FileSystem where;
        ASSERT_EQ(host::fileSystemOf(at / "not" / "made", where), 0);
        EXPECT_EQ(where.kind, row.type);
        ::umount2(at.c_str(), MNT_DETACH);
    }
}

bool isOpen(int fd) {
    return ::fcntl(fd, F_GETFD) != -1;
}

TEST(OwnedFd, ClosesOnceWhenItsOwnerGoes) {
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    Fd a(p[0]);
    Fd kept(p[1]);
    Fd b = std::move(a);
    EXPECT_FALSE(a.valid());
    EXPECT_TRUE(isOpen(p[0]));
    b = Fd();  // replaced: the old one is closed
    EXPECT_FALSE(isOpen(p[0]));
    const int released = kept.release();
    kept = Fd();
    EXPECT_TRUE(isOpen(released));  // released: the caller owns it now
    Fd again(released);
    EXPECT_EQ(again.close(), 0);
    EXPECT_FALSE(isOpen(released));
    EXPECT_EQ(again.close(), 0);  // a second close does nothing
}

}  // namespace

namespace {

// Renaming over what recovery finds under a name: a file is replaced, a
// folder is never removed for it, and a source already gone says so.
TEST(ReplaceByRename, ReplacesAFileNeverAFolderAndSaysWhenTheSourceIsGone) {
    TempPrefix tp;
    const fs::path from = TempPrefix::writeFile(tp.dir() / "from", "new");
    const fs::path file = TempPrefix::writeFile(tp.dir() / "file", "old");
    EXPECT_EQ(replaceByRename(from, file), 0);
    EXPECT_EQ(TempPrefix::readFile(file), "new");
    EXPECT_FALSE(fs::exists(from));

    EXPECT_EQ(replaceByRename(from, file), ENOENT);
    EXPECT_EQ(TempPrefix::readFile(file), "new");

    const fs::path folder = TempPrefix::makeFolder(tp.dir() / "folder");
    TempPrefix::writeFile(folder / "inside", "kept");
    EXPECT_NE(replaceByRename(file, folder), 0);
    EXPECT_EQ(TempPrefix::readFile(folder / "inside"), "kept");
    EXPECT_EQ(TempPrefix::readFile(file), "new");
}

}  // namespace
