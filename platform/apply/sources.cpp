// The skin's files: checked first, then each staged under a hidden name in
// the destination folder, so a reader there sees the old file or the new one.
#include <cerrno>

#include "platform/apply/sources.h"

#include <set>

#include "platform/base/faults.h"
#include "platform/host/free_space.h"
#include "platform/text/casefold.h"

namespace platform::apply {

namespace fs = std::filesystem;
using host::Fd;

namespace {

// An open source file and what it was when opened.
struct OpenSource {
    host::Fd fd;
    host::FileInfo info;
};

Result<void> typeCheck(const host::FileInfo& info, const std::string& win) {
    if (info.kind == host::Kind::Folder) {
        return Error{ErrorKind::PermissionDenied, win,
                     QT_TRANSLATE_NOOP("platform::Reason", "it is a folder")};
    }
    if (info.kind != host::Kind::File) {
        return Error{ErrorKind::PermissionDenied, win,
                     QT_TRANSLATE_NOOP("platform::Reason",
                                       "not a regular file but a device, pipe or socket")};
    }
    return {};
}

// Opens without waiting and refuses anything but a regular file before a
// byte is read: a FIFO or a device under a bitmap's name.
Result<OpenSource> openSource(const fs::path& host, const std::string& win) {
    auto opened = host::openForReading(host, win);
    if (!opened) return opened.error();
    OpenSource s{std::move(opened->fd), opened->info};
    if (auto r = typeCheck(s.info, win); !r) return r.error();
    return s;
}

// The same check without opening: the copy opens each file once, and on a
// FAT stick through FUSE every open is a round trip of its own.
Result<host::FileInfo> statSource(const fs::path& path, const std::string& win) {
    host::FileInfo info;
    if (const host::Status err = host::statusOf(path, host::Links::Follow, info)) {
        return host::notFoundOrErrno(err, path, win);
    }
    if (auto r = typeCheck(info, win); !r) return r.error();
    return info;
}

// A name that stays a single name in the folder (trailing dots and spaces
// dropped, as Windows does); anything that leaves it is refused, and so is
// a character Windows forbids (a drive's colon among them).
Result<std::string> plainName(const WinPath& folder, const std::string& name) {
    const std::string joined = folder.join(name).str();
    auto full = parseWinPath(joined, joined);
    if (!full) return full.error();
    if (full->names.empty() || full->parent().str() != folder.str()) {
        return Error{ErrorKind::BadFileName, joined,
                     QT_TRANSLATE_NOOP("platform::Reason", "not a plain file name")};
    }
    return full->leaf();
}

}  // namespace

Result<SourceSet> checkSources(ResolvedPath folder, const std::vector<std::string>& names) {
    host::FolderIndex index(folder.host);
    SourceSet set{std::move(folder), {}};
    const WinPath& win = set.folder.win;
    std::set<std::string> folded;
    for (const std::string& name : names) {
        auto clean = plainName(win, name);
        if (!clean) return clean.error();
        const std::string stored = index.find(*clean).value_or(*clean);
        if (const auto twin = index.twin(*clean, stored)) {
            return Error{ErrorKind::BadFileName, win.join(stored).str(),
                         win.join(*twin).str() + " has the same name in another case"};
        }
        const fs::path path = host::pathIn(set.folder.host, stored);
        const std::string named = win.join(*clean).str();
        auto info = statSource(path, named);
        if (!info) return info.error();
        if (!folded.insert(foldName(*clean)).second) continue;
        set.files.push_back(SourceFile{path, *clean, named, *info});
    }
    return set;
}

Result<bool> sameAsSource(const fs::path& dst, const host::FileInfo& src, const std::string& win) {
    host::FileInfo info;
    if (const host::Status err = host::statusOf(dst, host::Links::Follow, info)) {
        if (err == ENOENT) return false;
        return host::folderError(err, win);
    }
    if (info.id == src.id) return true;
    if (info.kind == host::Kind::Folder) {
        return Error{ErrorKind::PermissionDenied, win,
                     QT_TRANSLATE_NOOP("platform::Reason", "it is a folder")};
    }
    if (info.readOnly) {
        return Error{ErrorKind::PermissionDenied, win,
                     QT_TRANSLATE_NOOP("platform::Reason", "the file is read-only")};
    }
    return false;
}

Result<host::FileInfo> stage(const SourceFile& src, const fs::path& staged,
                             const std::string& win) {
    const faults::About about(win);
    auto in = openSource(src.host, src.win);
    if (!in) return in.error();
    if (in->info.id != src.info.id) {
        return Error{ErrorKind::IoError, src.win,
                     QT_TRANSLATE_NOOP("platform::Reason",
                                       "the file was replaced while the skin was applied")};
    }
    Fd out;
    if (const host::Status err = host::create(staged, src.info.permissions, host::Bits::Exact,
                                              host::Purpose::Data, out)) {
        return host::folderError(err, win);
    }
    // Never more than it held when checked.
    int err = host::copyData(in->fd, out, src.info.size);
    // No fsync per file (it made an apply three times slower than cp); the
    // write-back starts now instead, as ext4 does by itself for a file
    // renamed over another, so the data is not left for minutes in memory.
    if (err == 0) host::startWriteBack(out);
    // Asked of the open file: by its name it costs a lookup on a FUSE stick.
    host::FileInfo made;
    if (err == 0) err = host::heldStatusOf(out, made);
    const int closeErr = out.close();
    if (err == 0) err = closeErr;
    if (err == 0) return made;
    static_cast<void>(host::remove(staged));
    if (err == host::kSourceShrank) {
        return Error{
            ErrorKind::IoError, src.win,
            QT_TRANSLATE_NOOP("platform::Reason", "the file got shorter while it was copied")};
    }
    return host::folderError(err, win);
}

Result<void> checkSpace(const fs::path& dir, const std::vector<Need>& files) {
    host::FileSystem where;
    if (host::fileSystemOf(dir, where) != 0) return {};  // no answer: the copy will tell
    const auto& free = where.free;
    if (!free) return {};
    std::uint64_t need = free->block;
    for (const Need& f : files) need += free->taken(f.bytes);
    if (need <= free->bytes) return {};
    std::uint64_t sum = free->block;
    for (const Need& f : files) {
        sum += free->taken(f.bytes);
        if (sum > free->bytes) {
            return Error{ErrorKind::DiskFull, *f.win,
                         "it needs " + host::kilobytes(need) + ", the disk has " +
                             host::kilobytes(free->bytes) + " free"};
        }
    }
    return {};
}

}  // namespace platform::apply
