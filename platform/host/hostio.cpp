/*
 * Turns names and paths into answers and changes on the host: it finds entries without regard to
 * case, maps errno values to errors, makes temp names, reads back small files of its own and
 * renames or removes things. Most calls go through host::, where 0 means success and any other
 * value is the errno, so a bare `if (err = ...)` is the failure path. Lookups take the exact name
 * first and fold case only when that fails. The renames first ask faults::injected, which can fail
 * them before the disk is touched.
 */
#include "platform/host/hostio.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <string>

#include "platform/base/faults.h"
#include "platform/text/casefold.h"

namespace platform::host {

namespace fs = std::filesystem;

namespace {

// Shared by every thread of the process: fetch_add hands each caller a different number, and the
// process id in the name keeps two running processes apart.
std::atomic<unsigned> gTempCounter{0};

}  // namespace

std::optional<std::string> findEntry(const fs::path& dir, const std::string& name) {
    // A path is resolved one name at a time: one lstat, no folder scan, when
    // the name is there as written (the host resolves it either way), and on
    // Windows one look at the spelling the folder holds.
    host::FileInfo info;
    if (const host::Status err = host::statusOf(host::pathIn(dir, name), host::Links::Keep, info);
        err == 0) {
        return host::storedName(dir, name);
    } else if (err != ENOENT) {
        // Only ENOENT leads to the scan. Any other failure, such as EACCES, ends here and looks to
        // the caller like a name that is not there.
        return std::nullopt;
    }
    return FolderIndex(dir).find(name);
}

std::optional<std::string> FolderIndex::find(const std::string& name) {
    const FolderChild* child = FolderCache::find(cache_.children(dir_), name, foldName(name));
    if (child == nullptr) return std::nullopt;
    return child->name;
}

// With "A.dds" and "a.dds" both in the folder, twin("A.dds", "A.dds") skips the first and returns
// "a.dds".
std::optional<std::string> FolderIndex::twin(const std::string& name, const std::string& stored) {
    const auto it = cache_.children(dir_).find(foldName(name));
    if (it == cache_.children(dir_).end()) return std::nullopt;
    for (const FolderChild& entry : it->second) {
        if (entry.name == stored) continue;
        host::FileInfo info;
        // An entry gone since the listing fails here and is passed over. Links are kept, so a link
        // to a folder counts as a link and can be the twin.
        if (host::statusOf(host::pathOf(joinHostPath(dir_, entry.name)), host::Links::Keep, info) ==
                0 &&
            info.kind != host::Kind::Folder) {
            return entry.name;
        }
    }
    return std::nullopt;
}

Error notFoundOrErrno(int err, const fs::path& hostPath, std::string winPath) {
    Error e = errorFromErrno(err, std::move(winPath));
    // For "/a/b/c.dds" this asks about "/a/b". Links are followed, so a linked folder counts as
    // there.
    if (err == ENOENT) {
        host::FileInfo info;
        const bool folderThere =
            host::statusOf(hostPath.parent_path(), host::Links::Follow, info) == 0 &&
            info.kind == host::Kind::Folder;
        e.kind = folderThere ? ErrorKind::FileNotFound : ErrorKind::PathNotFound;
    }
    return e;
}

Error folderError(int err, std::string winPath) {
    Error e = errorFromErrno(err, std::move(winPath));
    if (err == ENOENT || err == ENOTDIR) e.kind = ErrorKind::PathNotFound;
    return e;
}

Result<ReadOnlyFile> openForReading(const fs::path& path, const std::string& winPath) {
    ReadOnlyFile f;
    if (const host::Status err = host::open(path, host::Open::Read, f.fd)) {
        return notFoundOrErrno(err, path, winPath);
    }
    // Asked of the open descriptor, not the path, so the info describes the very file opened even
    // if the name has since been given to another.
    if (const host::Status err = host::statusOf(f.fd, f.info)) return errorFromErrno(err, winPath);
    return f;
}

bool allocatesAtWriteBack(const fs::path& dir) {
    host::FileSystem where;
    return host::fileSystemOf(dir, where) == 0 && where.allocatesAtWriteBack;
}

bool ownName(std::string_view name) {
    constexpr std::string_view kOurs = ".~qs-";
    if (name.size() < kOurs.size()) return false;
    for (std::size_t i = 0; i < kOurs.size(); ++i) {
        // Only `name` is lowered, so kOurs must stay lower case. The cast matters because tolower
        // is undefined for a negative char, as UTF-8 bytes can be.
        if (std::tolower(static_cast<unsigned char>(name[i])) != kOurs[i]) return false;
    }
    return true;
}

const char* tempStem(TempKind kind) {
    switch (kind) {
        case TempKind::Stage:
            return ".~qs-stage-";
        case TempKind::Keep:
            return ".~qs-keep-";
        case TempKind::Unpack:
            return ".~qs-unpack-";
        case TempKind::Staging:
            return ".~qs-staging-";
        case TempKind::Work:
            return ".~qs-work-";
        case TempKind::FillNote:
            return ".~qs-fill-note-";
        default:
            // Kinds with one fixed name have no stem; tempName returns theirs before it asks for
            // one.
            return "";
    }
}

fs::path tempName(const fs::path& dir, TempKind kind) {
    // Hidden and ending in ".tmp", so none ever looks like a picture.
    switch (kind) {
        case TempKind::Journal:
            return dir / ".~qs-apply-journal.tmp";
        case TempKind::Committed:
            return dir / ".~qs-apply-committed.tmp";
        case TempKind::Lock:
            return dir / ".~qs-apply-lock.tmp";
        case TempKind::Filling:
            return dir / ".~qs-filling.tmp";
        case TempKind::LookRecord:
            return dir / ".~qs-look-record.tmp";
        case TempKind::LookRecordNew:
            return dir / ".~qs-look-record-new.tmp";
        default:
            break;
    }
    const char* stem = tempStem(kind);
    const std::string pid = std::to_string(host::processId()) + "-";
    // Process 812 with the counter at 5 tries ".~qs-stage-812-5.tmp", then "-6" if that name is
    // taken.
    for (;;) {
        fs::path made =
            host::pathIn(dir, stem + pid + std::to_string(gTempCounter.fetch_add(1)) + ".tmp");
        // An unpack creates its name at once with O_EXCL and takes the next
        // when it is taken; a probe would cost a call per file of the pack.
        if (kind == TempKind::Unpack) return made;
        if (!present(made)) return made;  // or its folder is the trouble
    }
}

std::vector<std::string> ownFields(const fs::path& file, std::size_t limit) {
    // A FIFO or a link planted there is refused by what the open file is,
    // without a byte read.
    Fd fd;
    host::FileInfo info;
    if (host::open(file, host::Open::ReadOwn, fd) != 0 || host::statusOf(fd, info) != 0 ||
        info.kind != host::Kind::File || !info.mine || info.size > limit) {
        return {};
    }
    std::string text;
    // The size is checked again because the file may have grown since its status was taken.
    if (readRest(fd, text, static_cast<std::size_t>(info.size), limit) != 0 ||
        text.size() > limit || text.empty() || text.back() != '\0') {
        return {};
    }
    std::vector<std::string> fields;
    // "a\0\0b\0" gives "a", "" and "b". The loop relies on the last byte being NUL: otherwise find
    // would return npos, `end + 1` would wrap to 0 and the loop would start over.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\0', at);
        fields.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return fields;
}

bool present(const fs::path& p) {
    host::FileInfo info;
    return host::statusOf(p, host::Links::Keep, info) == 0;
}

host::Status renameFile(const fs::path& from, const fs::path& to) {
    if (const int err = faults::injected(faults::Operation::Rename)) return err;
    return host::rename(from, to);
}

host::Status moveAside(const fs::path& target, const fs::path& keep) {
    if (const int err = faults::injected(faults::Operation::Aside)) return err;
    // A rename, not a second link: FAT and exFAT have no hard links.
    return host::rename(target, keep);
}

host::Status replaceByRename(const fs::path& from, const fs::path& to) {
    if (const int err = faults::injected(faults::Operation::Rename)) return err;
    const host::Status err = host::rename(from, to);
    // With `from` gone a retry cannot succeed, so this returns before `to` could be removed for
    // nothing.
    if (err == 0 || err == ENOENT) return err;
    host::FileInfo there;
    if (host::statusOf(to, host::Links::Keep, there) != 0 || there.kind != host::Kind::File) {
        return err;
    }
    // From here nothing stands under `to` until the second rename succeeds; if that fails, the new
    // content is still under `from`.
    if (const host::Status removed = host::remove(to)) return removed;
    return host::rename(from, to);
}

host::Status removeTree(const fs::path& dir) {
    std::error_code ec;
    fs::remove_all(dir, ec);  // links are removed, never followed
    // A folder that is already gone is no error to remove_all, so it gives 0.
    return ec ? ec.value() : 0;
}

}  // namespace platform::host
