// Copying with replacement. A destination is never half-written: data goes
// to a hidden temporary file in the destination folder, which is then
// renamed over the target, so a reader sees the old file or the new one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/hostio.h"
#include "platform/system.h"

namespace platform {

namespace fs = std::filesystem;
using hostio::Fd;

namespace {

bool sameInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

Error destinationError(int err, std::string win) {
    Error e = errorFromErrno(err, std::move(win));
    if (err == ENOENT || err == ENOTDIR) e.kind = ErrorKind::PathNotFound;  // the folder is gone
    return e;
}

// Whether the destination is the source itself; an error when it cannot be
// replaced: a folder, or a read-only file (as CopyFile refuses it).
Result<bool> sameAsSource(const fs::path& dst, const struct stat& src, const std::string& win) {
    struct stat st;
    if (::stat(dst.c_str(), &st) != 0) {
        if (errno == ENOENT) return false;
        return destinationError(errno, win);
    }
    if (sameInode(st, src)) return true;
    if (S_ISDIR(st.st_mode)) return Error{ErrorKind::PermissionDenied, win, "it is a folder"};
    if (hostio::readOnly(st)) {
        return Error{ErrorKind::PermissionDenied, win, "the file is read-only"};
    }
    return false;
}

// An open source file and its status.
struct Source {
    Fd fd;
    struct stat st {};
};

Result<Source> openSource(const fs::path& host, const std::string& win) {
    Source s;
    s.fd = Fd(hostio::openSource(host));
    if (!s.fd.valid()) return hostio::notFoundOrErrno(errno, host, win);
    if (::fstat(s.fd.get(), &s.st) != 0) return errorFromErrno(errno, win);
    if (S_ISDIR(s.st.st_mode)) return Error{ErrorKind::PermissionDenied, win, "it is a folder"};
    return s;
}

// Copies the source into a new hidden file next to `dst`; `staged` names it.
Result<void> stage(Source& src, const fs::path& dst, const std::string& win, fs::path& staged) {
    Fd out(hostio::createTemp(dst.parent_path(), staged, src.st.st_mode));
    if (!out.valid()) {
        staged.clear();
        return destinationError(errno, win);
    }
    int err = hostio::copyData(src.fd.get(), out.get());
    const int closeErr = out.close();
    if (err == 0) err = closeErr;
    if (err != 0) {
        ::unlink(staged.c_str());
        staged.clear();
        return destinationError(err, win);
    }
    return {};
}

}  // namespace

Result<void> System::copyFile(std::string_view from, std::string_view to) const {
    auto srcHost = toHost(from);
    if (!srcHost) return srcHost.error();
    auto dstHost = toHost(to);
    if (!dstHost) return dstHost.error();
    const std::string winFrom = fullPath(from)->str();
    const std::string winTo = fullPath(to)->str();

    auto src = openSource(*srcHost, winFrom);
    if (!src) return src.error();
    auto same = sameAsSource(*dstHost, src->st, winTo);
    if (!same) return same.error();
    if (*same) return {};  // onto itself: nothing to do, nothing truncated

    fs::path staged;
    if (auto r = stage(*src, *dstHost, winTo, staged); !r) return r;
    if (const int err = hostio::renameFile(staged, *dstHost); err != 0) {
        ::unlink(staged.c_str());
        return destinationError(err, winTo);
    }
    return {};
}

namespace {

// Removing a file waits for the file system to free its blocks; a skin of
// hundreds of files spent most of its time there, one file after another.
// A few at once overlap those waits (about 3x faster on ext4 for 200 x 1 MB).
void removeFiles(const std::vector<const char*>& files) {
    constexpr std::size_t kMaxThreads = 4, kFilesPerThread = 16;
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < files.size(); i = next++) ::unlink(files[i]);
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

// One file of a batch and what became of it.
struct Item {
    fs::path dst;
    std::string winDst;
    fs::path staged;
    fs::path backup;
    bool placed = false;
    bool repeat = false;  // a later name for a destination already in the batch
};

// One all-or-nothing copy: every file is staged next to its destination,
// then all are moved into place, each replaced file kept aside under a
// hidden name until the end. Unless committed, the destructor undoes it all.
class Batch {
  public:
    Batch(fs::path srcDir, std::string winFrom, fs::path dstDir, std::string winTo)
        : srcDir_(std::move(srcDir)),
          dstDir_(std::move(dstDir)),
          winFrom_(withSeparator(std::move(winFrom))),
          winTo_(withSeparator(std::move(winTo))),
          srcIndex_(srcDir_),
          dstIndex_(dstDir_) {
        struct stat a, b;
        sameFolder_ =
            ::stat(srcDir_.c_str(), &a) == 0 && ::stat(dstDir_.c_str(), &b) == 0 && sameInode(a, b);
    }
    ~Batch() {
        if (!committed_) rollBack();
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    Result<void> add(const std::string& name);
    Result<void> commit();

  private:
    static std::string withSeparator(std::string folder) {
        if (folder.back() != '\\') folder += '\\';
        return folder;
    }
    Result<std::string> plainName(const std::string& name) const;
    Result<void> place(Item& item);
    void rollBack();

    fs::path srcDir_, dstDir_;
    std::string winFrom_, winTo_;  // each ends in a separator
    hostio::FolderIndex srcIndex_, dstIndex_;
    bool sameFolder_ = false;
    bool committed_ = false;
    std::vector<Item> items_;
    std::set<fs::path> destinations_;
};

// A name that stays a single name in the folder (trailing dots and spaces
// dropped, as Windows does); anything with a separator or ".." is refused.
Result<std::string> Batch::plainName(const std::string& name) const {
    auto full = parseWinPath(winFrom_ + name, winFrom_);
    if (!full) return full.error();
    if (full->names.empty() || full->str() != winFrom_ + full->names.back()) {
        return Error{ErrorKind::BadFileName, winFrom_ + name, "not a plain file name"};
    }
    return full->names.back();
}

Result<void> Batch::add(const std::string& name) {
    auto clean = plainName(name);
    if (!clean) return clean.error();
    const fs::path src = srcDir_ / srcIndex_.find(*clean).value_or(*clean);
    auto source = openSource(src, winFrom_ + *clean);
    if (!source) return source.error();
    if (sameFolder_) return {};  // each file onto itself: nothing to do

    Item item;
    item.dst = dstDir_ / dstIndex_.find(*clean).value_or(*clean);
    item.winDst = winTo_ + *clean;
    auto same = sameAsSource(item.dst, source->st, item.winDst);
    if (!same) return same.error();
    if (*same) return {};
    if (auto r = stage(*source, item.dst, item.winDst, item.staged); !r) return r;
    item.repeat = !destinations_.insert(item.dst).second;
    items_.push_back(std::move(item));
    return {};
}

Result<void> Batch::place(Item& item) {
    struct stat st;
    if (!item.repeat && ::lstat(item.dst.c_str(), &st) == 0) {
        if (const int err = hostio::keepBackup(item.dst, item.backup); err != 0) {
            item.backup.clear();
            return destinationError(err, item.winDst);
        }
    }
    if (const int err = hostio::renameFile(item.staged, item.dst); err != 0) {
        return destinationError(err, item.winDst);
    }
    item.placed = true;
    return {};
}

Result<void> Batch::commit() {
    for (Item& item : items_) {
        if (auto r = place(item); !r) return r;
    }
    committed_ = true;
    std::vector<const char*> backups;
    for (const Item& item : items_) {
        if (!item.backup.empty()) backups.push_back(item.backup.c_str());
    }
    removeFiles(backups);
    return {};
}

// Every destination name gets its old file back, or goes away when it was
// new; no temporary file stays. A repeated name is restored by its first.
void Batch::rollBack() {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->placed || it->repeat) continue;
        if (it->backup.empty()) {
            ::unlink(it->dst.c_str());
        } else if (::rename(it->backup.c_str(), it->dst.c_str()) == 0) {
            it->backup.clear();
        }
    }
    for (const Item& item : items_) {
        if (!item.placed) ::unlink(item.staged.c_str());
        if (!item.backup.empty()) ::unlink(item.backup.c_str());
    }
}

}  // namespace

Result<void> System::copyFilesAllOrNothing(std::string_view fromFolder,
                                           const std::vector<std::string>& names,
                                           std::string_view toFolder) const {
    auto srcDir = toHost(fromFolder);
    if (!srcDir) return srcDir.error();
    auto dstDir = toHost(toFolder);
    if (!dstDir) return dstDir.error();
    Batch batch(*srcDir, fullPath(fromFolder)->str(), *dstDir, fullPath(toFolder)->str());
    for (const std::string& name : names) {
        if (auto r = batch.add(name); !r) return r;
    }
    return batch.commit();
}

}  // namespace platform
