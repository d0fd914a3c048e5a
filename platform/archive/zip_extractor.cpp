// ZIP extraction on libarchive. Names are matched to what is already on disk
// without regard to case through a FolderCache (one scan per folder). Each
// file is written to a hidden temporary name beside its target and renamed
// into place only once the whole entry was read and its CRC checked, so a
// damaged entry never leaves a half file. Nothing is written through a link:
// a link already under the destination stops any entry that would pass
// through it, and a link as the target is replaced, not followed.
#include "platform/archive/zip_extractor.h"

#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>

#include "platform/archive/libarchive_loader.h"
#include "platform/archive/zip_bounds.h"
#include "platform/archive/zip_name.h"
#include "platform/host/folder_cache.h"
#include "platform/host/hostio.h"
#include "platform/text/casefold.h"

namespace platform {

namespace {

constexpr std::size_t kReadBlock = 1u << 20;

// libarchive turns names flagged as UTF-8 into the thread locale's charset
// and gives up on them in the "C" locale. Under a UTF-8 thread locale that
// is a plain check, and names without the flag come through as raw bytes.
class Utf8ThreadLocale {
  public:
    Utf8ThreadLocale() {
        static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
        if (utf8 != locale_t{}) previous_ = uselocale(utf8);
    }
    ~Utf8ThreadLocale() {
        if (previous_ != locale_t{}) uselocale(previous_);
    }
    Utf8ThreadLocale(const Utf8ThreadLocale&) = delete;
    Utf8ThreadLocale& operator=(const Utf8ThreadLocale&) = delete;

  private:
    locale_t previous_{};
};

struct ArchiveFree {
    const LibArchive* la;
    void operator()(archive* a) const { la->read_free(a); }
};

Error archiveError(const LibArchive& la, archive* a, const std::string& path) {
    const char* why = la.error_string(a);
    return Error{ErrorKind::BadArchive, path, why != nullptr ? why : "unreadable"};
}

class Extraction {
  public:
    Extraction(const LibArchive& la, archive* a, std::string root)
        : la_(la), a_(a), root_(std::move(root)) {}

    void entry(archive_entry* e);  // one entry the reader has just returned
    void skip(Error error) { report_.skipped.push_back(std::move(error)); }
    ExtractReport take() { return std::move(report_); }

  private:
    Result<std::string> enter(const std::string& parent, const std::string& name,
                              const std::string& label);
    Result<std::string> folders(const EntryPath& path, std::size_t count, const std::string& label);
    Result<void> writeFile(archive_entry* e, const EntryPath& path, const std::string& label);
    Result<void> copyData(int fd, const std::string& label);
    // A new hidden file in folder for an entry's data; -1 and errno on failure.
    Fd createTemp(const std::string& folder, std::string& made);

    const LibArchive& la_;
    archive* a_;
    std::string root_;
    FolderCache cache_;
    ExtractReport report_;
};

void Extraction::entry(archive_entry* e) {
    const char* raw = la_.entry_pathname(e);
    if (raw == nullptr)
        return skip(Error{ErrorKind::BadFileName, {}, "an entry name is unreadable"});
    const std::string label = entryNameToUtf8(raw);
    const auto type = la_.entry_filetype(e);
    if (la_.entry_hardlink(e) != nullptr || type == AE_IFLNK) {
        return skip(Error{ErrorKind::BadArchive, label, "links are not extracted"});
    }
    if (type != AE_IFREG && type != AE_IFDIR) {
        return skip(Error{ErrorKind::BadArchive, label, "not a file or a folder"});
    }
    if (la_.entry_is_encrypted(e)) {
        return skip(Error{ErrorKind::BadArchive, label, "the entry is encrypted"});
    }
    if (type == AE_IFREG && static_cast<std::uint64_t>(la_.entry_size(e)) > kMaxEntry) {
        return skip(Error{ErrorKind::BadArchive, label, "larger than any bitmap (64 MB)"});
    }
    const auto path = parseEntryName(label);
    if (!path) return skip(path.error());
    Result<void> done;
    if (type == AE_IFDIR || (path->endsWithSeparator && la_.entry_size(e) == 0)) {
        const auto made = folders(*path, path->names.size(), label);
        if (!made) done = made.error();
    } else {
        done = writeFile(e, *path, label);
    }
    if (!done) return skip(done.error());
    report_.written.push_back(label);
}

// The folder that name stands for in parent, made when missing.
Result<std::string> Extraction::enter(const std::string& parent, const std::string& name,
                                      const std::string& label) {
    FolderCache::Children& kids = cache_.children(parent);
    const std::string folded = foldName(name);
    if (const FolderChild* c = FolderCache::find(kids, name, folded)) {
        if (c->type == DT_DIR) return joinHostPath(parent, c->name);
        const char* why = c->type == DT_LNK ? "a link is in the way" : "a file is in the way";
        return Error{ErrorKind::AlreadyExists, label, why};
    }
    const std::string path = joinHostPath(parent, name);
    if (::mkdir(path.c_str(), 0777) == 0) {
        cache_.addEmpty(path);
    } else {
        const int err = errno;
        struct stat st {};
        if (err != EEXIST) return errorFromErrno(err, label);
        if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            return Error{ErrorKind::AlreadyExists, label, "something is in the way"};
        }
    }
    FolderCache::put(kids, folded, FolderChild{name, DT_DIR});
    return path;
}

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

Result<void> Extraction::copyData(int fd, const std::string& label) {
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
            return Error{ErrorKind::BadArchive, label, "larger than any bitmap (64 MB)"};
        }
        if (const int err = hostio::writeAll(fd, block, size, static_cast<std::uint64_t>(offset))) {
            return errorFromErrno(err, label);
        }
    }
}

Fd Extraction::createTemp(const std::string& folder, std::string& made) {
    for (;;) {  // another run's leftover or an entry may hold the name already
        made = hostio::tempName(folder, hostio::TempKind::Unpack).string();
        Fd fd = hostio::createAt(made, 0666);
        if (fd.valid() || errno != EEXIST) return fd;
    }
}

Result<void> Extraction::writeFile(archive_entry* e, const EntryPath& path,
                                   const std::string& label) {
    const auto folder = folders(path, path.names.size() - 1, label);
    if (!folder) return folder.error();
    FolderCache::Children& kids = cache_.children(*folder);
    const std::string& want = path.names.back();
    const std::string folded = foldName(want);
    const FolderChild* existing = FolderCache::find(kids, want, folded);
    if (existing != nullptr && existing->type == DT_DIR) {
        return Error{ErrorKind::AlreadyExists, label, "a folder is in the way"};
    }
    const std::string name = existing != nullptr ? existing->name : want;

    std::string temp;
    Fd fd = createTemp(*folder, temp);
    if (!fd.valid()) return errorFromErrno(errno, label);

    Result<void> done = copyData(fd.get(), label);
    if (done && la_.entry_mtime_is_set(e)) {
        const timespec times[2] = {{0, UTIME_OMIT}, {la_.entry_mtime(e), la_.entry_mtime_nsec(e)}};
        (void)::futimens(fd.get(), times);  // a lost time stamp is no reason to lose the file
    }
    if (const int err = fd.close(); err != 0 && done) done = errorFromErrno(err, label);
    const std::string target = joinHostPath(*folder, name);
    // Renaming over a file makes ext4 flush the new data at once (its
    // auto_da_alloc), three times slower than bsdtar's unlink and create
    // over a full pack; the old file goes first, the complete new one
    // follows, and a half file is never visible either way.
    if (done && existing != nullptr) (void)::unlink(target.c_str());
    if (done && ::rename(temp.c_str(), target.c_str()) != 0) done = errorFromErrno(errno, label);
    if (!done) {
        ::unlink(temp.c_str());
        return done;
    }
    FolderCache::put(kids, folded, FolderChild{name, DT_REG});
    return {};
}

using Reader = std::unique_ptr<archive, ArchiveFree>;

// A reader from the start of the archive's file.
Result<Reader> openReader(const LibArchive& la, int fd, const std::string& label) {
    if (::lseek(fd, 0, SEEK_SET) != 0) return errorFromErrno(errno, label);
    Reader reader(la.read_new(), ArchiveFree{&la});
    la.read_support_format_zip(reader.get());
    if (la.read_open_fd(reader.get(), fd, kReadBlock) != ARCHIVE_OK) {
        return archiveError(la, reader.get(), label);
    }
    return reader;
}

// Counts what the reader consumed of the archive, the one total known
// before the end: a ZIP's entries are read as they come.
void count(Progress* progress, int fd, off_t& read, bool file) {
    if (progress == nullptr) return;
    const off_t now = ::lseek(fd, 0, SEEK_CUR);
    if (now > read) progress->addBytes(static_cast<std::uint64_t>(now - read)), read = now;
    if (file) progress->addFile();
}

}  // namespace

Result<ExtractReport> ZipExtractor::extract(const std::filesystem::path& archivePath,
                                            const std::filesystem::path& destination,
                                            const std::string& archiveLabel,
                                            const std::string& destLabel, Progress* progress) {
    const Utf8ThreadLocale locale;
    // Declared before the reader, so closed after it: libarchive does not own it.
    const auto file = hostio::openForReading(archivePath, archiveLabel);
    if (!file) return file.error();
    if (!S_ISREG(file->st.st_mode)) return Error{ErrorKind::BadArchive, archiveLabel, "not a file"};
    if (progress != nullptr && progress->counts().bytesTotal == 0)
        progress->setTotals(0, static_cast<std::uint64_t>(file->st.st_size));
    const auto library = libArchive();
    if (!library) return library.error();
    const LibArchive& la = **library;
    {
        auto sizing = openReader(la, file->fd.get(), archiveLabel);
        if (!sizing) return sizing.error();
        if (auto fits = checkFits(la, sizing->get(), archiveLabel, destination); !fits) {
            return fits.error();
        }
    }
    auto reader = openReader(la, file->fd.get(), archiveLabel);
    if (!reader) return reader.error();
    archive* a = reader->get();
    archive_entry* e = nullptr;
    int r = la.read_next_header(a, &e);
    if (r == ARCHIVE_FATAL) return archiveError(la, a, archiveLabel);

    std::error_code ec;
    std::filesystem::create_directories(destination, ec);
    if (ec || !std::filesystem::is_directory(destination, ec)) {
        return errorFromErrno(ec ? ec.value() : ENOTDIR, destLabel);
    }
    std::string root = destination.lexically_normal().string();
    while (root.size() > 1 && root.back() == '/') root.pop_back();

    Extraction x(la, a, std::move(root));
    off_t read = 0;
    for (; r != ARCHIVE_EOF; r = la.read_next_header(a, &e)) {
        if (stopRequested(progress)) {
            return Error{ErrorKind::Cancelled, archiveLabel, "the unpacking was cancelled"};
        }
        if (r == ARCHIVE_OK || r == ARCHIVE_WARN) {
            x.entry(e);
            count(progress, file->fd.get(), read, la.entry_filetype(e) == AE_IFREG);
        } else {
            x.skip(archiveError(la, a, archiveLabel));
            if (r == ARCHIVE_FATAL) break;  // the rest cannot be reached
        }
    }
    count(progress, file->fd.get(), read, false);
    return x.take();
}

Result<ExtractReport> ZipExtractor::extract(const std::filesystem::path& archive,
                                            const std::filesystem::path& destination) {
    return extract(archive, destination, archive.string(), destination.string(), nullptr);
}

Result<ExtractReport> ZipExtractor::unpack(const std::string& archive,
                                           const std::string& destination, Progress* progress) {
    const auto from = system_.resolve(archive);
    if (!from) return from.error();
    const auto to = system_.resolve(destination);
    if (!to) return to.error();
    return extract(from->host, to->host, from->str(), to->str(), progress);
}

}  // namespace platform
