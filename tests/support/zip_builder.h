// Builds ZIP archives with libarchive's writer, entry by entry, for tests,
// fuzz seeds and benchmarks; tests patch bytes of the result to make damaged
// archives.
#pragma once

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace testzip {

enum class Method { Store, Deflate };

// Each call writes its entry to the archive at once, so entries appear in call order, and the
// returned reference allows chaining. One libarchive entry object is reused for all of them. Call
// close() at the end: it finishes the archive and reports errors by throwing.
class ZipBuilder {
  public:
    // passphrase: every entry is encrypted with traditional PKWARE encryption.
    explicit ZipBuilder(const std::filesystem::path& file, const char* passphrase = nullptr)
        : a_(archive_write_new()) {
        archive_write_set_format_zip(a_);
        // Options and passphrase must be set before the archive is opened, and after the format,
        // which the "zip:" prefix refers to.
        if (passphrase != nullptr) {
            check(archive_write_set_options(a_, "zip:encryption=zipcrypt"));
            check(archive_write_set_passphrase(a_, passphrase));
        }
#ifdef _WIN32
        check(archive_write_open_filename_w(a_, file.c_str()));
        // Kept so that close() can reopen the finished archive and patch its headers.
        file_ = file;
#else
        check(archive_write_open_filename(a_, file.c_str()));
#endif
    }
    ~ZipBuilder() {
        // Freeing also closes an archive still open, but the result is dropped and no UTF-8 flags
        // are patched; only close() does both.
        archive_write_free(a_);
    }
    ZipBuilder(const ZipBuilder&) = delete;
    ZipBuilder& operator=(const ZipBuilder&) = delete;

    // The name's bytes go into the header as given; utf8Flag marks them as
    // UTF-8 (only takes effect for a name that is not plain ASCII).
    ZipBuilder& file(std::string_view name, std::string_view data, Method method = Method::Deflate,
                     bool utf8Flag = false) {
        // The setting stays on the writer until changed, so it is made anew for each file, ahead
        // of its header.
        check(method == Method::Store ? archive_write_zip_set_compression_store(a_)
                                      : archive_write_zip_set_compression_deflate(a_));
        archive_entry* e = entry(name, AE_IFREG, 0644);
        archive_entry_set_size(e, static_cast<la_int64_t>(data.size()));
        writeHeader(e, utf8Flag);
        // A count below the full size is treated as an error too, since the header has already
        // declared that size.
        if (!data.empty() && archive_write_data(a_, data.data(), data.size()) !=
                                 static_cast<la_ssize_t>(data.size())) {
            throw std::runtime_error(archive_error_string(a_));
        }
        return *this;
    }
    ZipBuilder& file(std::string_view name, const std::vector<std::uint8_t>& data,
                     Method method = Method::Deflate) {
        // The braces form a string_view over the same bytes, which selects the overload above;
        // utf8Flag keeps its default, false.
        return file(name, {reinterpret_cast<const char*>(data.data()), data.size()}, method);
    }
    // `bytes` zero bytes, deflated: a flat-colour bitmap packs about as well.
    ZipBuilder& zeros(std::string_view name, std::uint64_t bytes) {
        check(archive_write_zip_set_compression_deflate(a_));
        archive_entry* e = entry(name, AE_IFREG, 0644);
        archive_entry_set_size(e, static_cast<la_int64_t>(bytes));
        writeHeader(e, false);
        // One block of 1 MiB serves the whole entry, so memory use does not grow with `bytes`:
        // 2,500,000 are written as 1,048,576 twice and then 402,848.
        const std::string block(1u << 20, '\0');
        while (bytes > 0) {
            // The minimum is taken in 64 bits, before narrowing, so a size beyond size_t is not
            // truncated.
            const std::size_t n =
                static_cast<std::size_t>(std::min<std::uint64_t>(bytes, block.size()));
            if (archive_write_data(a_, block.data(), n) != static_cast<la_ssize_t>(n)) {
                throw std::runtime_error(archive_error_string(a_));
            }
            bytes -= n;
        }
        return *this;
    }
    ZipBuilder& folder(std::string_view name) {
        writeHeader(entry(name, AE_IFDIR, 0755), false);
        return *this;
    }
    ZipBuilder& symlink(std::string_view name, const char* target) {
        archive_entry* e = entry(name, AE_IFLNK, 0777);
        archive_entry_set_symlink(e, target);
        writeHeader(e, false);
        return *this;
    }
    void close() {
        // This writes the central directory, which flagUtf8Names() needs to find in the file.
        check(archive_write_close(a_));
#ifdef _WIN32
        if (!flagged_.empty()) flagUtf8Names();
#endif
    }

  private:
    archive_entry* entry(std::string_view name, unsigned type, unsigned mode) {
        // Drops what the previous entry left, such as its size or link target. The pointer
        // returned is the same each time, so finish with one entry before asking for the next.
        archive_entry_clear(entry_);
        // The string adds the terminating zero a string_view may lack; a name with a zero byte
        // inside ends there.
        archive_entry_copy_pathname(entry_, std::string(name).c_str());
        archive_entry_set_filetype(entry_, type);
        archive_entry_set_perm(entry_, static_cast<mode_t>(mode));
        // A fixed time keeps the archive's bytes independent of when the test runs.
        archive_entry_set_mtime(entry_, 1'600'000'000, 0);
        return entry_;
    }
#ifdef _WIN32
    // In the "C" locale the Windows writer copies a name's bytes and never
    // flags it: the flag is set in the written headers afterwards.
    void writeHeader(archive_entry* e, bool utf8Flag) {
        if (utf8Flag) flagged_.emplace_back(archive_entry_pathname(e));
        check(archive_write_header(a_, e));
    }
    static unsigned le16(const std::string& b, std::size_t at) {
        // at() throws on an offset past the end, and the unsigned casts keep bytes from 0x80 up
        // from being sign-extended.
        return static_cast<unsigned char>(b.at(at)) | static_cast<unsigned char>(b.at(at + 1)) << 8;
    }
    static std::size_t le32(const std::string& b, std::size_t at) {
        return le16(b, at) | static_cast<std::size_t>(le16(b, at + 2)) << 16;
    }
    // Finds the end record, then walks the central directory it points to and sets the UTF-8 flag
    // in both headers of each entry whose name was noted. Matching is by name, so entries sharing
    // a name are all flagged.
    void flagUtf8Names() {
        std::string b;
        {
            // The inner scope closes this stream before the file is opened again for writing.
            std::ifstream in(file_, std::ios::binary);
            b.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // Searched from the back, because the end record follows all entries.
        const std::size_t end = b.rfind(std::string("PK\x05\x06", 4));
        if (end == std::string::npos) throw std::runtime_error("no end of central directory");
        const std::size_t count = le16(b, end + 10);
        std::size_t at = le32(b, end + 16);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t nameLen = le16(b, at + 28);
            const std::string name = b.substr(at + 46, nameLen);
            if (std::find(flagged_.begin(), flagged_.end(), name) != flagged_.end()) {
                b.at(at + 9) = static_cast<char>(b.at(at + 9) | 0x08);  // bit 11 of the flags
                // The central header holds the local header's offset at 42. The flags there start
                // at byte 6, so bit 11 is again 0x08 in the higher byte, 7.
                b.at(le32(b, at + 42) + 7) = static_cast<char>(b.at(le32(b, at + 42) + 7) | 0x08);
            }
            // The fixed part is 46 bytes, followed by name, extra field and comment: lengths of 5,
            // 24 and 0 move on by 75.
            at += 46 + nameLen + le16(b, at + 30) + le16(b, at + 32);
        }
        // Only bits were changed, so the length and all stored offsets still hold.
        std::ofstream(file_, std::ios::binary | std::ios::trunc)
            .write(b.data(), static_cast<std::streamsize>(b.size()));
    }
#else
    // The writer flags a non-ASCII name as UTF-8 exactly when the thread's
    // locale is UTF-8, and copies the bytes either way.
    void writeHeader(archive_entry* e, bool utf8Flag) {
        // Created once and kept for the life of the process, so entries do not each allocate a
        // locale.
        static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
        static const locale_t plain = newlocale(LC_CTYPE_MASK, "C", locale_t{});
        // uselocale affects only the calling thread. The result is held in `r` so that the old
        // locale is back before check() can throw.
        const locale_t before = uselocale(utf8Flag ? utf8 : plain);
        const int r = archive_write_header(a_, e);
        uselocale(before);
        check(r);
    }
#endif
    void check(int r) {
        // Warnings count as failures too, as anything but ARCHIVE_OK throws.
        if (r != ARCHIVE_OK) throw std::runtime_error(archive_error_string(a_));
    }

    archive* a_;
#ifdef _WIN32
    std::filesystem::path file_;
    std::vector<std::string> flagged_;
#endif
    struct EntryFree {
        archive_entry* e = archive_entry_new();
        ~EntryFree() { archive_entry_free(e); }
    } holder_;
    // Must stay declared after holder_: members are initialised in declaration order, and this
    // pointer is copied from it. holder_ owns the entry.
    archive_entry* entry_ = holder_.e;
};

// A file that cannot be opened gives an empty string, just as an empty file does.
inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// libarchive itself turns "\\" into "/" in the names it can decode.
inline std::string slashes(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

}  // namespace testzip
