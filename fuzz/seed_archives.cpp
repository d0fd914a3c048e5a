// Archive seeds, written with libarchive's ZIP writer: a pack as we ship
// it, one with every entry the extractor must refuse, odd names, names
// that meet links in the destination, an encrypted one and an empty one.
#include <archive.h>
#include <archive_entry.h>
#include <locale.h>

#include <stdexcept>
#include <string>

#include "fuzz/seeds.h"

namespace seeds {

namespace {

class Zip {
  public:
    explicit Zip(const std::filesystem::path& file, const char* passphrase = nullptr)
        : a_(archive_write_new()), e_(archive_entry_new()) {
        archive_write_set_format_zip(a_);
        if (passphrase != nullptr) {
            check(archive_write_set_options(a_, "zip:encryption=zipcrypt"));
            check(archive_write_set_passphrase(a_, passphrase));
        }
        check(archive_write_open_filename(a_, file.c_str()));
    }
    ~Zip() {
        archive_entry_free(e_);
        archive_write_free(a_);
    }
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;

    Zip& file(const std::string& name, std::string_view data, bool deflate = true) {
        check(deflate ? archive_write_zip_set_compression_deflate(a_)
                      : archive_write_zip_set_compression_store(a_));
        header(name, AE_IFREG, static_cast<la_int64_t>(data.size()));
        if (!data.empty() && archive_write_data(a_, data.data(), data.size()) < 0) check(-1);
        return *this;
    }
    Zip& file(const std::string& name, const Bytes& data) {
        return file(name,
                    std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    }
    Zip& folder(const std::string& name) {
        header(name, AE_IFDIR, 0);
        return *this;
    }
    Zip& symlink(const std::string& name, const char* target) {
        archive_entry_clear(e_);
        archive_entry_copy_pathname(e_, name.c_str());
        archive_entry_set_symlink(e_, target);
        archive_entry_set_filetype(e_, AE_IFLNK);
        archive_entry_set_perm(e_, 0777);
        check(archive_write_header(a_, e_));
        return *this;
    }
    // A name with non-ASCII bytes is flagged UTF-8 only under a UTF-8 locale.
    Zip& utf8Names(bool on) {
        utf8_ = on;
        return *this;
    }
    void close() { check(archive_write_close(a_)); }

  private:
    void header(const std::string& name, unsigned type, la_int64_t size) {
        archive_entry_clear(e_);
        archive_entry_copy_pathname(e_, name.c_str());
        archive_entry_set_filetype(e_, type);
        archive_entry_set_perm(e_, type == AE_IFDIR ? 0755 : 0644);
        archive_entry_set_size(e_, size);
        archive_entry_set_mtime(e_, 1'600'000'000, 0);
        static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
        static const locale_t plain = newlocale(LC_CTYPE_MASK, "C", locale_t{});
        const locale_t before = uselocale(utf8_ ? utf8 : plain);
        const int r = archive_write_header(a_, e_);
        uselocale(before);
        check(r);
    }
    void check(int r) {
        if (r < ARCHIVE_WARN) {
            const char* why = archive_error_string(a_);
            throw std::runtime_error(why != nullptr ? why : "libarchive failed");
        }
    }

    archive* a_;
    archive_entry* e_;
    bool utf8_ = false;
};

}  // namespace

void writeArchives(const std::filesystem::path& dir) {
    const Bytes face = bmp24(12, 8, 0x224466);
    Zip(dir / "pack.zip")
        .folder("quvex/")
        .folder("Blue/")
        .file("Blue/ti59-6.bmp", face)
        .file("Blue/readme.txt", "stored", false)
        .file("Red\\face.bmp", face)
        .file("BLUE/TI59-6.BMP", bmp24(3, 2, 0xFF0000))
        .close();

    Zip(dir / "refused.zip")
        .file("../x", "out")
        .file("/abs.txt", "abs")
        .file("C:/drive.txt", "drive")
        .file("a/../../b", "up")
        .symlink("link", "/etc")
        .file("link/x", "through")
        .file("CON.txt", "device")
        .file("trail. ", "blank")
        .file("keep", "a file where a folder is")
        .folder("Blue/ti59-6.bmp/")
        .file("ok.txt", "kept")
        .close();

    Zip(dir / "names.zip")
        .utf8Names(true)
        .file("Grün/ä.txt", "utf-8 flag")
        .utf8Names(false)
        .file(
            "\x81"
            "ber.txt",
            "cp437")
        .file("dir\\sub\\file.txt", "backslashes")
        .folder("only/folder/")
        .close();

    // Names that meet the links a destination may already hold.
    Zip(dir / "through-links.zip")
        .file("Link/evil.bmp", "through a folder link")
        .folder("LINK/sub/")
        .file("blue/FACE.BMP", "replaces a file link")
        .file("Blue/face.bmp/x", "below a file link")
        .close();
    // fuzz_archive places those links for inputs of 3n + 2 bytes; readers
    // skip bytes after the end record.
    const auto linked = dir / "through-links.zip";
    std::filesystem::resize_file(linked, std::filesystem::file_size(linked) / 3 * 3 + 2);

    Zip(dir / "encrypted.zip", "secret").file("Blue/ti59-6.bmp", face).close();
    Zip(dir / "empty.zip").close();
}

}  // namespace seeds
