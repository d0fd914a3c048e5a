// The skin's files: checked first, then each staged under a hidden name in
// the destination folder, so a reader there sees the old file or the new one.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>

#include "platform/apply/sources.h"

#include <set>

#include "platform/base/faults.h"
#include "platform/host/free_space.h"
#include "platform/text/casefold.h"

namespace platform::apply {

namespace fs = std::filesystem;
using hostio::Fd;

namespace {

// An open source file and its status when opened.
struct OpenSource {
    hostio::Fd fd;
    struct stat st {};
};

Result<void> typeCheck(const struct stat& st, const std::string& win) {
    if (S_ISDIR(st.st_mode)) return Error{ErrorKind::PermissionDenied, win, "it is a folder"};
    if (!S_ISREG(st.st_mode)) {
        return Error{ErrorKind::PermissionDenied, win,
                     "not a regular file but a device, pipe or socket"};
    }
    return {};
}

// Opens without waiting and refuses anything but a regular file before a
// byte is read: a FIFO or a device under a bitmap's name.
Result<OpenSource> openSource(const fs::path& host, const std::string& win) {
    auto opened = hostio::openForReading(host, win);
    if (!opened) return opened.error();
    OpenSource s{std::move(opened->fd), opened->st};
    if (auto r = typeCheck(s.st, win); !r) return r.error();
    return s;
}

// The same check without opening: the copy opens each file once, and on a
// FAT stick through FUSE every open is a round trip of its own.
Result<struct stat> statSource(const fs::path& host, const std::string& win) {
    struct stat st;
    if (::stat(host.c_str(), &st) != 0) return hostio::notFoundOrErrno(errno, host, win);
    if (auto r = typeCheck(st, win); !r) return r.error();
    return st;
}

// A name that stays a single name in the folder (trailing dots and spaces
// dropped, as Windows does); anything with a separator or ".." is refused.
Result<std::string> plainName(const std::string& folder, const std::string& name) {
    auto full = parseWinPath(folder + name, folder);
    if (!full) return full.error();
    if (full->names.empty() || full->str() != folder + full->names.back()) {
        return Error{ErrorKind::BadFileName, folder + name, "not a plain file name"};
    }
    return full->names.back();
}

}  // namespace

Result<SourceSet> checkSources(ResolvedPath folder, const std::vector<std::string>& names) {
    const std::string prefix = withSeparator(folder.str());
    hostio::FolderIndex index(folder.host);
    SourceSet set{std::move(folder), {}};
    std::set<std::string> folded;
    for (const std::string& name : names) {
        auto clean = plainName(prefix, name);
        if (!clean) return clean.error();
        const std::string stored = index.find(*clean).value_or(*clean);
        if (const auto twin = index.twin(*clean, stored)) {
            return Error{ErrorKind::BadFileName, prefix + stored,
                         prefix + *twin + " has the same name in another case"};
        }
        const fs::path host = set.folder.host / stored;
        auto st = statSource(host, prefix + *clean);
        if (!st) return st.error();
        if (!folded.insert(foldName(*clean)).second) continue;
        set.files.push_back(SourceFile{host, *clean, prefix + *clean, *st});
    }
    return set;
}

Result<bool> sameAsSource(const fs::path& dst, const struct stat& src, const std::string& win) {
    struct stat st;
    if (::stat(dst.c_str(), &st) != 0) {
        if (errno == ENOENT) return false;
        return hostio::folderError(errno, win);
    }
    if (sameInode(st, src)) return true;
    if (S_ISDIR(st.st_mode)) return Error{ErrorKind::PermissionDenied, win, "it is a folder"};
    if (hostio::readOnly(st)) {
        return Error{ErrorKind::PermissionDenied, win, "the file is read-only"};
    }
    return false;
}

Result<struct stat> stage(const SourceFile& src, const fs::path& staged, const std::string& win) {
    const faults::About about(win);
    auto in = openSource(src.host, src.win);
    if (!in) return in.error();
    if (!sameInode(in->st, src.st)) {
        return Error{ErrorKind::IoError, src.win,
                     "the file was replaced while the skin was applied"};
    }
    if (const int err = faults::injected(faults::Operation::OpenWrite)) {
        return hostio::folderError(err, win);
    }
    Fd out = hostio::createAt(staged, src.st.st_mode, hostio::Bits::Exact);
    if (!out.valid()) return hostio::folderError(errno, win);
    // Never more than it held when checked.
    int err = hostio::copyData(in->fd.get(), out.get(), static_cast<std::uint64_t>(src.st.st_size));
    // No fsync per file (it made an apply three times slower than cp); the
    // write-back starts now instead, as ext4 does by itself for a file
    // renamed over another, so the data is not left for minutes in memory.
    if (err == 0) ::sync_file_range(out.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    // Asked of the open file: by its name it costs a lookup on a FUSE stick.
    struct stat made {};
    if (err == 0) err = hostio::statOpen(out.get(), made);
    const int closeErr = out.close();
    if (err == 0) err = closeErr;
    if (err == 0) return made;
    ::unlink(staged.c_str());
    if (err == hostio::kSourceShrank) {
        return Error{ErrorKind::IoError, src.win, "the file got shorter while it was copied"};
    }
    return hostio::folderError(err, win);
}

Result<void> checkSpace(const fs::path& dir, const std::vector<Need>& files) {
    struct statfs fs;
    if (::statfs(dir.c_str(), &fs) != 0) return {};  // no answer: the copy will tell
    const auto free = freeSpaceOf(fs);
    if (!free) return {};
    std::uint64_t need = free->block;
    for (const Need& f : files) need += free->taken(f.bytes);
    if (need <= free->bytes) return {};
    std::uint64_t sum = free->block;
    for (const Need& f : files) {
        sum += free->taken(f.bytes);
        if (sum > free->bytes) {
            return Error{ErrorKind::DiskFull, *f.win,
                         "it needs " + kilobytes(need) + ", the disk has " +
                             kilobytes(free->bytes) + " free"};
        }
    }
    return {};
}

}  // namespace platform::apply
