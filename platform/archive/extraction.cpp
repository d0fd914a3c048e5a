/*
 * Turns archive entries into files and folders under a root, one entry() call for each header the
 * reader returns. extract() judges an entry by its header and name, then folders() walks its path
 * through enter(), or writeFile() streams its data into a temporary file and renames that. Errors
 * travel back as values and land in the report, so one bad entry does not stop the next. Whatever
 * is made must also be put in cache_, because later entries are matched against it.
 */
#include "platform/archive/extraction.h"

#include <cerrno>
#include <cstdint>

#include "platform/archive/zip_bounds.h"
#include "platform/host/hostio.h"
#include "platform/text/casefold.h"

namespace platform {

// libarchive gives null when no message was set, hence the fallback text.
Error archiveError(const LibArchive& la, archive* a, const std::string& path) {
    const char* why = la.error_string(a);
    return Error{ErrorKind::BadArchive, path, why != nullptr ? why : "unreadable"};
}

// Files the entry under its index in exactly one list of the report. A folder entry counts as
// written even when the folder was there before.
void Extraction::entry(archive_entry* e, std::size_t index) {
    const char* raw = la_.entry_pathname(e);
    if (raw == nullptr)
        return skip(Error{ErrorKind::BadFileName,
                          {},
                          QT_TRANSLATE_NOOP("platform::Reason", "an entry name is unreadable")},
                    index);
    std::string label = entryNameToUtf8(raw);
    if (auto done = extract(e, label); !done) return skip(done.error(), index);
    report_.written.emplace_back(index, std::move(label));
}

// A refusal up to the name check leaves the disk untouched. After that, parent folders already
// made stay, even if the file itself fails.
Result<void> Extraction::extract(archive_entry* e, const std::string& label) {
    const auto type = la_.entry_filetype(e);
    // A hard link is told by its link target and has no file type of its own, so the type alone
    // would not reveal it.
    if (la_.entry_hardlink(e) != nullptr || type == AE_IFLNK) {
        return Error{ErrorKind::BadArchive, label,
                     QT_TRANSLATE_NOOP("platform::Reason", "links are not extracted")};
    }
    if (type != AE_IFREG && type != AE_IFDIR) {
        return Error{ErrorKind::BadArchive, label,
                     QT_TRANSLATE_NOOP("platform::Reason", "not a file or a folder")};
    }
    if (la_.entry_is_encrypted(e)) {
        return Error{ErrorKind::BadArchive, label,
                     QT_TRANSLATE_NOOP("platform::Reason", "the entry is encrypted")};
    }
    // The signed size is compared as unsigned, so a negative one such as -1 becomes huge and is
    // refused too.
    if (type == AE_IFREG && static_cast<std::uint64_t>(la_.entry_size(e)) > kMaxEntry) {
        return Error{ErrorKind::BadArchive, label,
                     QT_TRANSLATE_NOOP("platform::Reason", "larger than any bitmap (64 MB)")};
    }
    const auto path = parseEntryName(label);
    if (!path) return path.error();
    if (entryMakesFolder(type == AE_IFDIR, *path, la_.entry_size(e))) {
        const auto made = folders(*path, path->names.size(), label);
        if (!made) return made.error();
        return {};
    }
    return writeFile(e, *path, label);
}

// The folder that name stands for in parent, made when missing.
Result<std::string> Extraction::enter(const std::string& parent, const std::string& name,
                                      const std::string& label) {
    host::FolderCache::Children& kids = cache_.children(parent);
    const std::string folded = foldName(name);
    if (const host::FolderChild* c = host::FolderCache::find(kids, name, folded)) {
        // The spelling on disk wins: with "Skins" there, an entry "skins/a.png" goes into "Skins".
        if (c->type == host::Kind::Folder) return host::joinHostPath(parent, c->name);
        const char* why = c->type == host::Kind::Link
                              ? QT_TRANSLATE_NOOP("platform::Reason", "a link is in the way")
                              : QT_TRANSLATE_NOOP("platform::Reason", "a file is in the way");
        return Error{ErrorKind::AlreadyExists, label, why};
    }
    const std::string path = host::joinHostPath(parent, name);
    if (const host::Status err = host::makeFolder(host::pathOf(path), host::Sharing::Shared);
        err == 0) {
        cache_.addEmpty(path);
    } else {
        // The cache did not know the name, yet something holds it. Links::Keep looks at the thing
        // itself, so a link to a folder does not pass. A folder found this way is not cached as
        // empty, since it may hold files.
        host::FileInfo info;
        if (err != EEXIST) return errorFromErrno(err, label);
        if (host::statusOf(host::pathOf(path), host::Links::Keep, info) != 0 ||
            info.kind != host::Kind::Folder) {
            return Error{ErrorKind::AlreadyExists, label,
                         QT_TRANSLATE_NOOP("platform::Reason", "something is in the way")};
        }
    }
    host::FolderCache::put(kids, folded, host::FolderChild{name, host::Kind::Folder});
    return path;
}

// Enters the first count names below the root, making those that are missing. For "a/b/c" a folder
// entry passes 3, while a file entry passes 2 and keeps "c" as its file name; 0 gives the root
// itself.
Result<std::string> Extraction::folders(const EntryPath& path, std::size_t count,
                                        const std::string& label) {
    std::string folder = root_;
    for (std::size_t i = 0; i < count; ++i) {
        auto next = enter(folder, path.names[i], label);
        if (!next) return next.error();
        folder = std::move(*next);
    }
    return folder;
}

// Each block is written at its own offset, not appended, because libarchive may leave out the
// holes of a sparse entry. Reaching ARCHIVE_EOF is the only success.
Result<void> Extraction::copyData(const Fd& fd, const std::string& label) {
    for (;;) {
        const void* block = nullptr;
        std::size_t size = 0;
        la_int64_t offset = 0;
        const int r = la_.read_data_block(a_, &block, &size, &offset);
        if (r == ARCHIVE_EOF) return {};
        if (r != ARCHIVE_OK)
            return archiveError(la_, a_, label);  // a bad CRC is a mere warning there
        // Its size in the header may lie: the data itself is bounded too.
        if (offset < 0 || static_cast<std::uint64_t>(offset) + size > kMaxEntry) {
            // At a 64 MB limit, a 5 MB block at offset 60 MB would end at 65 MB, so it is refused
            // before it is written.
            return Error{ErrorKind::BadArchive, label,
                         QT_TRANSLATE_NOOP("platform::Reason", "larger than any bitmap (64 MB)")};
        }
        if (const int err = host::writeAll(fd, block, size, static_cast<std::uint64_t>(offset))) {
            return errorFromErrno(err, label);
        }
    }
}

host::Status Extraction::createTemp(const std::string& folder, std::string& made, Fd& out) {
    for (;;) {  // another run's leftover or an entry may hold the name already
        made = host::textOf(host::tempName(host::pathOf(folder), host::TempKind::Unpack));
        // The rename keeps the file's mode, so these are the permissions of the finished file.
        const host::Status err =
            host::create(host::pathOf(made), 0666, host::Bits::LessUmask, host::Purpose::Data, out);
        if (err != EEXIST) return err;
    }
}

Result<void> Extraction::writeFile(archive_entry* e, const EntryPath& path,
                                   const std::string& label) {
    const auto folder = folders(path, path.names.size() - 1, label);
    if (!folder) return folder.error();
    host::FolderCache::Children& kids = cache_.children(*folder);
    const std::string& want = path.names.back();
    const std::string folded = foldName(want);
    const host::FolderChild* existing = host::FolderCache::find(kids, want, folded);
    // Only a folder blocks the file; an existing file or link is replaced further down.
    if (existing != nullptr && existing->type == host::Kind::Folder) {
        return Error{ErrorKind::AlreadyExists, label,
                     QT_TRANSLATE_NOOP("platform::Reason", "a folder is in the way")};
    }
    const std::string name = existing != nullptr ? existing->name : want;

    std::string temp;
    Fd fd;
    if (const host::Status err = createTemp(*folder, temp, fd)) return errorFromErrno(err, label);

    // From here on errors are gathered in done instead of returned, so that the descriptor is
    // closed and the temporary file removed on every path.
    Result<void> done = copyData(fd, label);
    // Set after the last write, which would itself change the time, and before the close, as it
    // needs the descriptor.
    if (done && la_.entry_mtime_is_set(e)) {
        // A lost time stamp is no reason to lose the file.
        static_cast<void>(
            host::setModified(fd, host::Time{la_.entry_mtime(e), la_.entry_mtime_nsec(e)}));
    }
    // A close can report a late write error, so it counts as a failure, but it does not hide an
    // earlier one.
    if (const int err = fd.close(); err != 0 && done) done = errorFromErrno(err, label);
    const std::string target = host::joinHostPath(*folder, name);
    // Renaming over a file makes ext4 flush the new data at once (its
    // auto_da_alloc), three times slower than bsdtar's unlink and create
    // over a full pack; the old file goes first, the complete new one
    // follows, and a half file is never visible either way.
    if (done && existing != nullptr) static_cast<void>(host::remove(host::pathOf(target)));
    if (done) {
        if (const host::Status err = host::rename(host::pathOf(temp), host::pathOf(target))) {
            done = errorFromErrno(err, label);
        }
    }
    if (!done) {
        static_cast<void>(host::remove(host::pathOf(temp)));
        return done;
    }
    // A later entry of the same name now finds this file and replaces it: after "A.txt", an entry
    // "a.txt" ends up as "A.txt" with the later data.
    host::FolderCache::put(kids, folded, host::FolderChild{name, host::Kind::File});
    return {};
}

}  // namespace platform
