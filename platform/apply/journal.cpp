#include "platform/apply/journal.h"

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

// A journal of a folder of n files is about 120 bytes per file (up to 350
// with the look folders' records); anything
// much larger was not written for this folder, and is not read at all.
std::uint64_t sizeLimit(const fs::path& dir) {
    std::vector<host::Entry> entries;
    // "." and ".." counted too, as they always were.
    const std::uint64_t files =
        host::listFolder(dir, host::Kinds::AsListed, entries) == 0 ? entries.size() + 2 : 0;
    return 4096 + 1024 * files;
}

// Readable by every account: a journal left by another (a killed run under
// sudo) is recovered by the next, in a folder both may write.
int writeFile(const fs::path& path, std::string_view bytes, bool flush) {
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

// The journal's bytes, when it is a regular file of a size this folder
// explains; a refusal otherwise. `bytes` stays empty when there is none.
Found load(const fs::path& dir, const fs::path& path, std::optional<std::string>& bytes) {
    Found found;
    host::FileInfo named;
    if (const host::Status err = host::statusOf(path, host::Links::Keep, named)) {
        if (err != ENOENT) found.err = err;
        return found;
    }
    if (named.kind != host::Kind::File) {
        found.refused = Refusal{path, "a folder, link or device where this program keeps a file"};
        return found;
    }
    const std::uint64_t limit = sizeLimit(dir);
    if (named.size > limit) {
        found.refused = Refusal{path, "far larger than any file this program writes there"};
        return found;
    }
    Fd fd;
    host::FileInfo opened;
    host::Status err = host::open(path, host::Open::ReadOwn, fd);
    if (err == 0) err = host::statusOf(fd, opened);
    if (err != 0) {
        if (err == EACCES || err == EPERM) {
            found.refused = Refusal{path, "this program may not read it"};
        } else if (err != ENOENT) {
            found.err = err;
        }
        return found;
    }
    if (opened.kind != host::Kind::File || opened.id.inode != named.id.inode) {
        found.refused = Refusal{path, "it was replaced while it was read"};
        return found;
    }
    std::string& data = bytes.emplace();
    const auto expected = static_cast<std::size_t>(opened.size);
    if (const host::Status readErr = hostio::readRest(fd, data, expected, limit)) {
        found.err = readErr;
        return found;
    }
    if (data.size() > limit) found.refused = Refusal{path, "it grew while it was read"};
    return found;
}

}  // namespace

int write(const fs::path& dir, const std::vector<Entry>& entries, const Looks* looks) {
    const fs::path path = pathIn(dir);
    int err = writeFile(path, encode(entries, looks, false), true);
    if (err == 0) err = host::syncFolder(dir);
    if (err != 0) static_cast<void>(host::remove(path));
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
    if (err == EEXIST && host::remove(next) == 0) err = writeFile(next, bytes, false);
    if (err != 0) return err;
    if (const host::Status renamed = host::rename(next, pathIn(dir))) {
        static_cast<void>(host::remove(next));
        return renamed;
    }
    return 0;
}

int markCommitted(const fs::path& dir) {
    // Not synced: a mark lost with the power leaves an undo, which gives the
    // old skin back whole.
    const fs::path committed = hostio::tempName(dir, hostio::TempKind::Committed);
    return host::rename(pathIn(dir), committed);
}

Found read(const fs::path& dir) {
    const fs::path committed = hostio::tempName(dir, hostio::TempKind::Committed);
    const bool marked = hostio::present(committed);
    const fs::path path = marked ? committed : pathIn(dir);
    std::optional<std::string> bytes;
    Found found = load(dir, path, bytes);
    found.path = path;
    if (found.refused || found.err != 0 || !bytes) return found;
    Parser parser;
    std::string_view rest(*bytes);
    bool parsed = true;
    for (auto nul = rest.find('\0'); parsed && nul != std::string_view::npos;
         nul = rest.find('\0')) {
        parsed = parser.record(rest.substr(0, nul));
        rest.remove_prefix(nul + 1);
    }
    const bool headed = parser.headed() || kHeader.starts_with(rest);
    parsed = parsed && parser.finished();
    Journal j = parser.take();
    // Only the first writing can be cut off, before any file was staged:
    // the others are renamed into place whole.
    const bool cut = !j.complete && !marked && !j.placing && headed;
    if (!parsed || (j.complete && !rest.empty()) || (!j.complete && !cut)) {
        found.refused = Refusal{path, "this program did not write it"};
        return found;
    }
    j.committed = marked;
    found.journal = std::move(j);
    return found;
}

bool anyPresent(const fs::path& dir) {
    for (const fs::path& p :
         {pathIn(dir), hostio::tempName(dir, hostio::TempKind::Committed), placingPath(dir)}) {
        if (hostio::present(p)) return true;
    }
    return false;
}

int discard(const fs::path& dir) {
    static_cast<void>(host::remove(placingPath(dir)));
    for (const auto kind : {hostio::TempKind::Committed, hostio::TempKind::Journal}) {
        if (const host::Status err = host::remove(hostio::tempName(dir, kind));
            err != 0 && err != ENOENT) {
            return err;
        }
    }
    faults::step("done");
    return 0;
}

}  // namespace platform::journal
