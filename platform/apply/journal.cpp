#include "platform/apply/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/apply/journal_text.h"
#include "platform/base/faults.h"
#include "platform/host/hostio.h"

namespace platform::journal {

namespace fs = std::filesystem;
using hostio::Fd;

namespace {

fs::path pathIn(const fs::path& dir) {
    return hostio::tempName(dir, hostio::TempKind::Journal);
}
// Where the journal is written again before it is renamed over the first.
fs::path placingPath(const fs::path& dir) {
    return dir / ".~qs-apply-placing.tmp";
}

// No record this program writes comes near this: a name is at most 255
// bytes, and the longest record, the look folders', holds two paths.
constexpr std::size_t kMaxRecord = 64 * 1024;

// Readable by every account: a journal left by another (a killed run under
// sudo) is recovered by the next, in a folder both may write.
int writeFile(const fs::path& path, std::string_view bytes, bool flush) {
    Fd fd = hostio::createAt(path, 0644, hostio::Bits::Exact);
    if (!fd.valid()) return errno;
    int err = hostio::writeAll(fd.get(), bytes.data(), bytes.size());
    if (err == 0 && flush && ::fdatasync(fd.get()) != 0) err = errno;
    if (const int closeErr = fd.close(); err == 0) err = closeErr;
    if (err != 0) ::unlink(path.c_str());
    return err;
}

// The journal opened, when it is a regular file this account may read; a
// refusal otherwise. `fd` stays invalid when there is none.
Found openJournal(const fs::path& path, Fd& fd) {
    Found found;
    found.path = path;
    struct stat named;
    if (::lstat(path.c_str(), &named) != 0) {
        if (errno != ENOENT) found.err = errno;
        return found;
    }
    if (!S_ISREG(named.st_mode)) {
        found.refused = Refusal{path, "a folder, link or device where this program keeps a file"};
        return found;
    }
    Fd opened(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat st;
    if (!opened.valid() || ::fstat(opened.get(), &st) != 0) {
        if (errno == EACCES || errno == EPERM) {
            found.refused = Refusal{path, "this program may not read it"};
        } else if (errno != ENOENT) {
            found.err = errno;
        }
        return found;
    }
    if (!S_ISREG(st.st_mode) || st.st_ino != named.st_ino) {
        found.refused = Refusal{path, "it was replaced while it was read"};
        return found;
    }
    fd = std::move(opened);
    return found;
}

// What the records read so far come to.
struct Records {
    Parser parser;
    std::string pending;  // a record not yet ended by its NUL
    bool parsed = true;   // every record so far is one this program writes
    bool after = false;   // a byte follows the end record
};

// Feeds each whole record in `pending` to the parser. The bound follows
// from the records alone: reading stops at the first one this program
// would not have written, at a byte after the end, or at a record longer
// than any it writes. However many files an apply named, its journal reads.
bool feed(Records& r) {
    std::string_view rest(r.pending);
    for (auto nul = rest.find('\0'); nul != std::string_view::npos; nul = rest.find('\0')) {
        if (r.parser.ended()) break;
        r.parsed = nul <= kMaxRecord && r.parser.record(rest.substr(0, nul));
        rest.remove_prefix(nul + 1);
        if (!r.parsed) return false;
    }
    r.after = r.parser.ended() && !rest.empty();
    r.pending.erase(0, r.pending.size() - rest.size());
    return !r.after && r.pending.size() <= kMaxRecord;
}

// 0 or errno; `r` says how far the records held.
int readRecords(int fd, Records& r) {
    char buf[1 << 16];
    for (;;) {
        const hostio::ReadCount got = hostio::readInto(fd, buf, sizeof buf);
        if (got.err != 0) return got.err;
        r.pending.append(buf, got.got);
        if (!feed(r) || got.got < sizeof buf) return 0;
    }
}

}  // namespace

int write(const fs::path& dir, const std::vector<Entry>& entries, const Looks* looks) {
    const fs::path path = pathIn(dir);
    int err = writeFile(path, encode(entries, looks, false), true);
    if (err == 0) err = hostio::syncFolder(dir);
    if (err != 0) ::unlink(path.c_str());
    return err;
}

int markPlacing(const fs::path& dir, const std::vector<Entry>& entries, const Looks* looks) {
    // Written whole under its own name and renamed over the first, so the
    // journal's name always holds one whole journal. Neither is flushed
    // here: the durable pass that follows, before any file moves, takes it
    // with the stages.
    const fs::path next = placingPath(dir);
    const std::string bytes = encode(entries, looks, true);
    int err = writeFile(next, bytes, false);
    if (err == EEXIST && ::unlink(next.c_str()) == 0) err = writeFile(next, bytes, false);
    if (err != 0) return err;
    if (::rename(next.c_str(), pathIn(dir).c_str()) != 0) {
        err = errno;
        ::unlink(next.c_str());
        return err;
    }
    return 0;
}

int markCommitted(const fs::path& dir) {
    // Not synced: a mark lost with the power leaves an undo, which gives the
    // old skin back whole.
    const fs::path committed = hostio::tempName(dir, hostio::TempKind::Committed);
    return ::rename(pathIn(dir).c_str(), committed.c_str()) == 0 ? 0 : errno;
}

Found read(const fs::path& dir) {
    const fs::path committed = hostio::tempName(dir, hostio::TempKind::Committed);
    struct stat st;
    const bool marked = ::lstat(committed.c_str(), &st) == 0;
    const fs::path path = marked ? committed : pathIn(dir);
    Fd fd;
    Found found = openJournal(path, fd);
    if (found.refused || found.err != 0 || !fd.valid()) return found;
    Records r;
    if (const int err = readRecords(fd.get(), r); err != 0) {
        found.err = err;
        return found;
    }
    if (r.after) {
        found.refused = Refusal{path, "longer than its own records say"};
        return found;
    }
    const bool headed = r.parser.headed() || kHeader.starts_with(r.pending);
    const bool parsed = r.parsed && r.parser.finished() && r.pending.size() <= kMaxRecord;
    Journal j = r.parser.take();
    // Only the first writing can be cut off, before any file was staged:
    // the others are renamed into place whole.
    const bool cut = !j.complete && !marked && !j.placing && headed;
    if (!parsed || (!j.complete && !cut)) {
        found.refused = Refusal{path, "this program did not write it"};
        return found;
    }
    j.committed = marked;
    found.journal = std::move(j);
    return found;
}

bool anyPresent(const fs::path& dir) {
    struct stat st;
    for (const fs::path& p :
         {pathIn(dir), hostio::tempName(dir, hostio::TempKind::Committed), placingPath(dir)}) {
        if (::lstat(p.c_str(), &st) == 0) return true;
    }
    return false;
}

int discard(const fs::path& dir) {
    ::unlink(placingPath(dir).c_str());
    for (const auto kind : {hostio::TempKind::Committed, hostio::TempKind::Journal}) {
        if (::unlink(hostio::tempName(dir, kind).c_str()) != 0 && errno != ENOENT) return errno;
    }
    faults::step("done");
    return 0;
}

}  // namespace platform::journal
