#include "platform/apply/journal.h"

#include <cerrno>
#include <string_view>

#include "platform/apply/journal_text.h"
#include "platform/base/faults.h"
#include "platform/host/hostio.h"

namespace platform::apply::journal {

namespace fs = std::filesystem;
using host::Fd;

namespace {

fs::path pathIn(const fs::path& dir) {
    return host::tempName(dir, host::TempKind::Journal);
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
host::Status writeFile(const fs::path& path, std::string_view bytes, bool flush) {
    Fd fd;
    if (const host::Status err =
            host::create(path, 0644, host::Bits::Exact, host::Purpose::Record, fd)) {
        return err;
    }
    int err = host::writeAll(fd, bytes.data(), bytes.size());
    if (err == 0 && flush) err = host::syncData(fd);
    if (const int closeErr = fd.close(); err == 0) err = closeErr;
    if (err != 0) static_cast<void>(host::remove(path));
    return err;
}

// Why a journal is left alone: NotOurs, naming the file.
Error refusal(const ResolvedPath& dir, const fs::path& file, const char* reason) {
    return Error{ErrorKind::NotOurs, dir.win.join(host::textOf(file.filename())).str(), reason};
}

// The journal opened, when it is a regular file this account may read; a
// refusal otherwise. Invalid when there is none.
Result<Fd> openJournal(const ResolvedPath& dir, const fs::path& path) {
    host::FileInfo named;
    if (const host::Status err = host::statusOf(path, host::Links::Keep, named)) {
        if (err != ENOENT) return errorFromErrno(err, dir.str());
        return Fd();
    }
    if (named.kind != host::Kind::File) {
        return refusal(
            dir, path,
            QT_TRANSLATE_NOOP("platform::Reason",
                              "a folder, link or device where this program keeps a file"));
    }
    Fd opened;
    host::FileInfo info;
    host::Status err = host::open(path, host::Open::ReadOwn, opened);
    if (err == 0) err = host::statusOf(opened, info);
    if (err == EACCES || err == EPERM) {
        return refusal(dir, path,
                       QT_TRANSLATE_NOOP("platform::Reason", "this program may not read it"));
    }
    if (err == ENOENT) return Fd();
    if (err != 0) return errorFromErrno(err, dir.str());
    if (info.kind != host::Kind::File || info.id.inode != named.id.inode) {
        return refusal(dir, path,
                       QT_TRANSLATE_NOOP("platform::Reason", "it was replaced while it was read"));
    }
    return opened;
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

// `r` says how far the records held.
host::Status readRecords(const Fd& fd, Records& r) {
    char buf[1 << 16];
    for (;;) {
        std::size_t got = 0;
        if (const host::Status err = host::readInto(fd, buf, sizeof buf, got)) return err;
        r.pending.append(buf, got);
        if (!feed(r) || got < sizeof buf) return 0;
    }
}

}  // namespace

host::Status write(const fs::path& dir, const Journal& j) {
    const fs::path path = pathIn(dir);
    int err = writeFile(path, encode(j, false), true);
    if (err == 0) err = host::syncFolder(dir);
    if (err != 0) static_cast<void>(host::remove(path));
    return err;
}

host::Status markPlacing(const fs::path& dir, const Journal& j) {
    // Written whole under its own name and renamed over the first, so the
    // journal's name always holds one whole journal. Neither is flushed
    // here: the durable pass that follows, before any file moves, takes it
    // with the stages.
    const fs::path next = placingPath(dir);
    const std::string bytes = encode(j, true);
    int err = writeFile(next, bytes, false);
    if (err == EEXIST && host::remove(next) == 0) err = writeFile(next, bytes, false);
    if (err != 0) return err;
    if (const host::Status renamed = host::rename(next, pathIn(dir))) {
        static_cast<void>(host::remove(next));
        return renamed;
    }
    return 0;
}

host::Status markCommitted(const fs::path& dir) {
    // Not synced: a mark lost with the power leaves an undo, which gives the
    // old skin back whole.
    const fs::path committed = host::tempName(dir, host::TempKind::Committed);
    return host::rename(pathIn(dir), committed);
}

Result<std::optional<Journal>> read(const ResolvedPath& dir) {
    const fs::path committed = host::tempName(dir.host, host::TempKind::Committed);
    const bool marked = host::present(committed);
    const fs::path path = marked ? committed : pathIn(dir.host);
    auto fd = openJournal(dir, path);
    if (!fd) return fd.error();
    if (!fd->valid()) return std::optional<Journal>();
    Records r;
    if (const host::Status err = readRecords(*fd, r)) return errorFromErrno(err, dir.str());
    if (r.after) {
        return refusal(dir, path,
                       QT_TRANSLATE_NOOP("platform::Reason", "longer than its own records say"));
    }
    const bool headed =
        r.parser.headed() || kHeader.starts_with(r.pending) || kHeader2.starts_with(r.pending);
    const bool parsed = r.parsed && r.parser.finished() && r.pending.size() <= kMaxRecord;
    Journal j = r.parser.take();
    // Only the first writing can be cut off, before any file was staged:
    // the others are renamed into place whole.
    const bool cut = !j.complete && !marked && !j.placing && headed;
    if (!parsed || (!j.complete && !cut)) {
        return refusal(dir, path,
                       QT_TRANSLATE_NOOP("platform::Reason", "this program did not write it"));
    }
    j.committed = marked;
    return std::optional(std::move(j));
}

bool anyPresent(const fs::path& dir) {
    for (const fs::path& p :
         {pathIn(dir), host::tempName(dir, host::TempKind::Committed), placingPath(dir)}) {
        if (host::present(p)) return true;
    }
    return false;
}

host::Status discard(const fs::path& dir) {
    static_cast<void>(host::remove(placingPath(dir)));
    for (const auto kind : {host::TempKind::Committed, host::TempKind::Journal}) {
        if (const host::Status err = host::remove(host::tempName(dir, kind));
            err != 0 && err != ENOENT) {
            return err;
        }
    }
    faults::step(faults::Step::Done);
    return 0;
}

}  // namespace platform::apply::journal
