// Archive seeds, written with libarchive's ZIP writer: a pack as we ship
// it, one with every entry the extractor must refuse, odd names, names
// that meet links in the destination, an encrypted one and an empty one.
#include <filesystem>

#include "fuzz/seeds.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/zip_builder.h"

namespace seeds {

using qs_test::bmp24;
using testzip::Method;
using Zip = testzip::ZipBuilder;

void writeArchives(const std::filesystem::path& dir) {
    const Bytes face = bmp24(12, 8, 0x224466);
    Zip(dir / "pack.zip")
        .folder("quvex/")
        .folder("Blue/")
        .file("Blue/ti59-6.bmp", face)
        .file("Blue/readme.txt", "stored", Method::Store)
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
        .file("Grün/ä.txt", "utf-8 flag", Method::Deflate, true)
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
