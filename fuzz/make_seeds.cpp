// fuzz_make_seeds <folder>: writes <folder>/{profile,winpath,archive,bitmap}/.
#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "fuzz/seeds.h"

namespace seeds {

namespace fs = std::filesystem;

// Binary mode keeps each \r, \n and NUL as given. A failed open needs no test of its own: the
// stream stays failed through write() and ends in the same throw.
void writeFile(const fs::path& p, std::string_view text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

void writeFile(const fs::path& p, const Bytes& bytes) {
    writeFile(p, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

namespace {

// UTF-16 of ASCII text, with its byte-order mark.
std::string utf16(std::string_view ascii, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : ascii) {
        // Braces make a string of two characters: 'A' becomes 00 41 in big-endian order and 41 00
        // in little-endian. With parentheses the first argument would be a repeat count.
        out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return out;
}

}  // namespace

void writeProfiles(const fs::path& dir) {
    using namespace std::string_literals;
    // The s suffix carries the literal's full length, so nul.ini keeps the bytes after \0; as a
    // plain char pointer it would end at "ab".
    const std::pair<const char*, std::string> files[] = {
        {"plain.ini", "[Directories]\r\nquvex=bmps\r\nskins=skins\r\n"},
        {"utf16le.ini", utf16("[Directories]\r\nquvex=\"my bmps\"\r\nskins='skins'\r\n", false)},
        {"utf16be.ini", utf16("[directories]\nQUVEX = bmps \n", true)},
        {"utf8-bom.ini", "\xEF\xBB\xBF[Grün]\nä=Ärger ; old\n[Directories]\nskins=Blüte"},
        {"cp1252.ini", "[DIRECTORIES]\rQUVEX=caf\xE9 \x80\r\x1A"},
        {"edge.ini",
         "[Directories\nquvex=no section\n[ Directories ]x]\n;b=c\nquvex\n"
         "skins=\n[directories]\nskins=second\n"s},
        {"nul.ini", "[Directories]\nquvex=ab\0cd\n\t skins\t=\v'\"'\f\n[a]\n;b=1"s},
        {"quotes.ini", "[x y]\nk=\"\"\n[Directories]\nquvex='\nskins=\"a\"b\"\n"},
    };
    for (const auto& [name, text] : files) writeFile(dir / name, text);
}

void writeWinPaths(const fs::path& dir) {
    using namespace std::string_literals;
    // checkName in fuzz_winpath.cpp allows 255 bytes, so the name of 256 n's is one too long. The
    // \x01 literal is split because a hex escape takes every hex digit after it: \x01b would be
    // the single byte 0x1B.
    const std::string paths[] = {
        "C:\\Quvex\\Skins\\Blue\\ti59-6.bmp",
        "c:/quvex/SKINS/blue/TI59-6.BMP",
        "..\\..\\..\\..\\..\\etc\\passwd",
        "C:..\\bmps\\x",
        "\\Quvex\\.\\bmps\\\\",
        "D:\\x",
        "Z:\\tmp\\..\\..\\..",
        "\\\\server\\share\\x",
        "a<b>c|d?*",
        "C:\\name. . .\\x. \\...\\y",
        "C:\\con\\nul.txt",
        "E:",
        "Work Folder\\..\\..\\Work Folder\\Grün\\Ä.TXT",
        "C:\\" + std::string(256, 'n'),
        "C:\\a\x01"
        "b\\c"s,
        "C:\\a\0b"s,
    };
    // Names follow the array order, path-0 to path-15, so an entry put in the middle renames those
    // after it.
    int i = 0;
    for (const std::string& p : paths) writeFile(dir / ("path-" + std::to_string(i++)), p);
}

}  // namespace seeds

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds <folder>\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::pair<const char*, void (*)(const std::filesystem::path&)> parts[] = {
        {"profile", seeds::writeProfiles},
        {"winpath", seeds::writeWinPaths},
        {"bitmap", seeds::writeBitmaps},
        {"archive", seeds::writeArchives},
    };
    try {
        for (const auto& [name, write] : parts) {
            // ofstream creates no folders, so they come first; an existing one is no error, which
            // lets the tool run again.
            std::filesystem::create_directories(out / name);
            write(out / name);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz_make_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
