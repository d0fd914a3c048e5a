#include "platform/apply/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/base/faults.h"
#include "platform/host/hostio.h"

namespace platform::journal {

namespace fs = std::filesystem;
using hostio::Fd;

namespace {

// Records end in NUL and fields are split by '/': neither is ever part of a
// host file name.
constexpr std::string_view kHeader = "quvex-skins apply journal 1";
constexpr std::string_view kEnd = "end";

fs::path pathIn(const fs::path& dir) {
    return hostio::tempName(dir, hostio::TempKind::Journal);
}

bool present(const fs::path& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

// A name that stays inside the folder.
bool plain(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

std::optional<Entry> parseEntry(std::string_view record) {
    const auto a = record.find('/');
    if (a == std::string_view::npos) return std::nullopt;
    const auto b = record.find('/', a + 1);
    if (b == std::string_view::npos) return std::nullopt;
    Entry e{std::string(record.substr(0, a)), std::string(record.substr(a + 1, b - a - 1)),
            std::string(record.substr(b + 1))};
    if (!plain(e.dst) || !plain(e.stage) || (!e.keep.empty() && !plain(e.keep))) {
        return std::nullopt;
    }
    return e;
}

// Removing a file waits for the file system to free its blocks; a skin of
// hundreds of files spent most of its time there, one file after another.
// A few at once overlap those waits (about 3x faster on ext4 for 200 x 1 MB).
void removeFiles(const std::vector<fs::path>& files, const char* step) {
    constexpr std::size_t kMaxThreads = 4, kFilesPerThread = 16;
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < files.size(); i = next++) {
            if (::unlink(files[i].c_str()) == 0) faults::step(step);
        }
    };
    std::vector<std::thread> helpers;
    const std::size_t threads = std::min(kMaxThreads, files.size() / kFilesPerThread);
    for (std::size_t t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // fewer helpers: this thread does the rest
        }
    }
    work();
    for (std::thread& t : helpers) t.join();
}

}  // namespace

int write(const fs::path& dir, const std::vector<Entry>& entries) {
    std::string text(kHeader);
    text += '\0';
    for (const Entry& e : entries) {
        text += e.dst + '/' + e.stage + '/' + e.keep;
        text += '\0';
    }
    text += kEnd;
    text += '\0';
    const fs::path path = pathIn(dir);
    Fd fd = hostio::createAt(path, 0600);
    if (!fd.valid()) return errno;
    int err = hostio::writeAll(fd.get(), text.data(), text.size());
    if (err == 0 && ::fdatasync(fd.get()) != 0) err = errno;
    if (const int closeErr = fd.close(); err == 0) err = closeErr;
    if (err == 0) err = hostio::syncFolder(dir);
    if (err != 0) ::unlink(path.c_str());
    return err;
}

int markCommitted(const fs::path& dir) {
    // A rename, not a record added: FAT through FUSE cannot write past the
    // end of a file it has closed. Not synced: a mark lost with the power
    // leaves an undo, which gives the old skin back whole; on a journalling
    // file system the mark never outlives the renames before it.
    const fs::path committed = hostio::tempName(dir, hostio::TempKind::Committed);
    return ::rename(pathIn(dir).c_str(), committed.c_str()) == 0 ? 0 : errno;
}

std::optional<Journal> read(const fs::path& dir, int& err) {
    err = 0;
    Journal j;
    j.committed = true;
    Fd fd(::open(hostio::tempName(dir, hostio::TempKind::Committed).c_str(),
                 O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd.valid() && errno == ENOENT) {
        j.committed = false;
        fd = Fd(::open(pathIn(dir).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    }
    if (!fd.valid()) {
        if (errno != ENOENT) err = errno;
        return std::nullopt;
    }
    std::string text;
    if ((err = hostio::readRest(fd.get(), text, 0, hostio::kNoLimit)) != 0) return std::nullopt;
    std::string_view rest(text);
    bool first = true;
    while (!rest.empty()) {
        const auto nul = rest.find('\0');
        if (nul == std::string_view::npos) break;  // cut off while written
        const std::string_view record = rest.substr(0, nul);
        rest.remove_prefix(nul + 1);
        if (first) {
            if (record != kHeader) {
                err = EBADMSG;  // not one of ours: left alone
                return std::nullopt;
            }
            first = false;
        } else if (!j.complete) {
            if (record == kEnd) {
                j.complete = true;
            } else if (auto e = parseEntry(record)) {
                j.entries.push_back(std::move(*e));
            } else {
                err = EBADMSG;
                return std::nullopt;
            }
        }
    }
    if (first && !kHeader.starts_with(std::string_view(text))) {
        err = EBADMSG;
        return std::nullopt;
    }
    return j;
}

int discard(const fs::path& dir) {
    for (const auto kind : {hostio::TempKind::Committed, hostio::TempKind::Journal}) {
        if (::unlink(hostio::tempName(dir, kind).c_str()) != 0 && errno != ENOENT) return errno;
    }
    faults::step("done");
    return 0;
}

int undo(const fs::path& dir, const std::vector<Entry>& entries) {
    int first = 0;
    auto note = [&](int err) {
        if (first == 0) first = err;
    };
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const fs::path dst = dir / it->dst, stage = dir / it->stage;
        const bool staged = present(stage);
        if (!it->keep.empty()) {
            // The old file was moved aside: it goes back over whatever took
            // its name. Still there under its name otherwise.
            const fs::path keep = dir / it->keep;
            if (present(keep) && ::rename(keep.c_str(), dst.c_str()) != 0) {
                ::unlink(dst.c_str());
                if (::rename(keep.c_str(), dst.c_str()) != 0) note(errno);
            }
        } else if (!staged && ::unlink(dst.c_str()) != 0 && errno != ENOENT) {
            note(errno);  // a new name whose stage had moved into place
        }
        if (staged && ::unlink(stage.c_str()) != 0 && errno != ENOENT) note(errno);
        faults::step("undo");
    }
    return first;
}

void finish(const fs::path& dir, const std::vector<Entry>& entries) {
    std::vector<fs::path> left;
    for (const Entry& e : entries) {
        if (!e.keep.empty()) left.push_back(dir / e.keep);
    }
    removeFiles(left, "drop");
    for (const Entry& e : entries) ::unlink((dir / e.stage).c_str());
}

int recover(const fs::path& dir) {
    int err = 0;
    const auto j = read(dir, err);
    if (!j) return err;
    if (!j->complete) return discard(dir);  // nothing was staged or moved yet
    if (j->committed) {
        finish(dir, j->entries);
    } else if (const int undone = undo(dir, j->entries); undone != 0) {
        return undone;  // kept for the next try
    }
    return discard(dir);
}

}  // namespace platform::journal
