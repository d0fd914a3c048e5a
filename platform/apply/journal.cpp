#include "platform/apply/journal.h"

#include <dirent.h>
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

// A journal of a folder of n files is about 120 bytes per file (up to 350
// with the look folders' records); anything
// much larger was not written for this folder, and is not read at all.
std::uint64_t sizeLimit(const fs::path& dir) {
    std::uint64_t files = 0;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (::readdir(d) != nullptr) ++files;
        ::closedir(d);
    }
    return 4096 + 1024 * files;
}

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

// The journal's bytes, when it is a regular file of a size this folder
// explains; a refusal otherwise. `bytes` stays empty when there is none.
Found load(const fs::path& dir, const fs::path& path, std::optional<std::string>& bytes) {
    Found found;
    struct stat named;
    if (::lstat(path.c_str(), &named) != 0) {
        if (errno != ENOENT) found.err = errno;
        return found;
    }
    if (!S_ISREG(named.st_mode)) {
        found.refused = Refusal{
            path, QT_TRANSLATE_NOOP("platform::Reason",
                                    "a folder, link or device where this program keeps a file")};
        return found;
    }
    const std::uint64_t limit = sizeLimit(dir);
    if (static_cast<std::uint64_t>(named.st_size) > limit) {
        found.refused =
            Refusal{path, QT_TRANSLATE_NOOP("platform::Reason",
                                            "far larger than any file this program writes there")};
        return found;
    }
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat opened;
    if (!fd.valid() || ::fstat(fd.get(), &opened) != 0) {
        if (errno == EACCES || errno == EPERM) {
            found.refused = Refusal{
                path, QT_TRANSLATE_NOOP("platform::Reason", "this program may not read it")};
        } else if (errno != ENOENT) {
            found.err = errno;
        }
        return found;
    }
    if (!S_ISREG(opened.st_mode) || opened.st_ino != named.st_ino) {
        found.refused = Refusal{
            path, QT_TRANSLATE_NOOP("platform::Reason", "it was replaced while it was read")};
        return found;
    }
    std::string& data = bytes.emplace();
    const auto expected = static_cast<std::size_t>(opened.st_size);
    if (const int err = hostio::readRest(fd.get(), data, expected, limit); err != 0) {
        found.err = err;
        return found;
    }
    if (data.size() > limit)
        found.refused =
            Refusal{path, QT_TRANSLATE_NOOP("platform::Reason", "it grew while it was read")};
    return found;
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
        found.refused =
            Refusal{path, QT_TRANSLATE_NOOP("platform::Reason", "this program did not write it")};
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
