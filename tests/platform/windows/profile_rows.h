// The profile lookup's rules, one row each: what our parser must give, and
// (under Wine) what the system's own lookup is compared with.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace profile_rows {

using namespace std::string_literals;

// UTF-16 with its byte-order mark.
inline std::string utf16(std::u16string_view text, bool bigEndian) {
    // The mark is U+FEFF written in the chosen byte order, so its first two bytes alone tell a
    // reader which order the rest is in.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : text) {
        // Each code unit is split into two bytes: U+20AC gives 20 and AC, written AC 20 when
        // little-endian. A character beyond U+FFFF arrives here as two surrogate units, each
        // swapped on its own, with their order kept.
        const char hi = static_cast<char>(u >> 8);
        const char lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

// The file is raw bytes in whatever encoding the row is about, while section, key and expected are
// UTF-8. The name also becomes part of a GoogleTest test name, so it must be unique and use only
// letters, digits and underscores.
struct Row {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    std::string expected;
    // Counts characters including the terminator, so 255 leaves room for 254. A surrogate pair
    // counts as one: size 4 still yields a, b and U+1F600.
    std::size_t bufferSize = 255;
};

// Must stay above kRows, whose initialiser reads it. At 300 characters it is longer than the
// default size can hold.
inline const std::string k300(300, 'v');

// The tests pass "def" as the default, so a row expecting it says that no value was found. Size 3
// cuts that default to "de".
inline const Row kRows[] = {
    {"PlainLookup", "[Directories]\r\nquvex=bmps\r\nskins=looks\r\n", "Directories", "skins",
     "looks"},
    {"Utf8Bom", "\xEF\xBB\xBF[D]\nk=\xC3\x84rger\n", "D", "k", "\xC3\x84rger"},
    {"Utf16LeBom", utf16(u"[D]\r\nk=\u00C4rger \u20AC \U0001F600\r\n", false), "D", "k",
     "\xC3\x84rger \xE2\x82\xAC \xF0\x9F\x98\x80"},
    {"Utf16BeBom", utf16(u"[D]\nk=\u00C4rger\n", true), "D", "k", "\xC3\x84rger"},
    {"Windows1252WithoutBom", "[D]\nk=\xC4rger \x80 \x81\n", "D", "k",
     "\xC3\x84rger \xE2\x82\xAC \xC2\x81"},
    {"Utf8BytesWithoutBomAre1252", "[D]\nk=\xC3\xA9\n", "D", "k", "\xC3\x83\xC2\xA9"},
    {"CrLineEnds", "[D]\rk=cr\rz=1", "D", "k", "cr"},
    {"LfLineEnds", "[D]\nk=lf\n", "D", "k", "lf"},
    {"NoFinalNewline", "[D]\r\nk=end", "D", "k", "end"},
    {"LongLinesAreFine", "[D]\nk=" + std::string(5000, 'x') + "\nj=after\n", "D", "j", "after"},
    {"TrimmedEverywhere", " \t[ D ]\x1A\n\v\f k \t= \t v w \x1A\x0B\f\n", "D", "k", "v w"},
    {"SectionNameRunsToLastBracket", "[a]b] tail\nk=v\n", "a]b", "k", "v"},
    {"BracketWithoutCloseIsAKey", "[D]\n[open\nk=v\n", "D", "k", "v"},
    {"BracketLineKeyHasNoValue", "[D]\n[open\n[open=1\n", "D", "[open", "def"},
    {"FirstEqualsSplits", "[D]\nk=a=b\n", "D", "k", "a=b"},
    {"KeyWithoutValueGivesDefault", "[D]\nk\nk=later\n", "D", "k", "def"},
    {"EmptyValueIsNotTheDefault", "[D]\nk=\n", "D", "k", ""},
    {"NoCommentLines", "[D]\n;k=semi\n#k=hash\n", "D", ";k", "semi"},
    {"NoTrailingComments", "[D]\nk=bmps ; old\n", "D", "k", "bmps ; old"},
    {"SectionAndKeyIgnoreCase", "[DiReCtOrIeS]\nQuVeX=x\n", "directories", "QUVEX", "x"},
    {"CaseBeyondAscii", "\xEF\xBB\xBF[\xC3\x84rger]\n\xC3\xBC=x\n", "\xC3\xA4RGER", "\xC3\x9C",
     "x"},
    {"CaseBeyondAsciiIn1252", "[\xC4rger]\nk=x\n", "\xC3\xA4rger", "K", "x"},
    {"OnlyFirstSectionSearched", "[D]\na=1\n[E]\nb=0\n[d]\nb=2\n", "D", "b", "def"},
    {"FirstMatchingKeyWins", "[D]\nk=1\nK=2\n", "D", "k", "1"},
    {"KeysBeforeAnySectionIgnored", "k=v\n[D]\n", "D", "k", "def"},
    {"OtherSectionsKeysUnseen", "[E]\nk=v\n[D]\nj=w\n", "D", "k", "def"},
    {"MissingSection", "[E]\nk=v\n", "D", "k", "def"},
    {"DoubleQuotesStripped", "[D]\nk=\" a b \"\n", "D", "k", " a b "},
    {"SingleQuotesStripped", "[D]\nk='v'\n", "D", "k", "v"},
    {"UnmatchedQuotesKept", "[D]\nk=\"v'\n", "D", "k", "\"v'"},
    {"LoneQuoteKept", "[D]\nk=\"\n", "D", "k", "\""},
    {"TwoQuotesGiveEmpty", "[D]\nk=''\n", "D", "k", ""},
    {"NulEndsValue", "[D]\nk=ab\0cd\n"s, "D", "k", "ab"},
    {"NulEndsKeyName", "[D]\nk\0junk=v\n"s, "D", "k", "v"},
    {"NulEndsSectionName", "[D\0junk]\nk=v\n"s, "D", "k", "v"},
    {"CutToBufferSizeMinusOne", "[D]\nk=" + k300 + "\n", "D", "k", std::string(254, 'v')},
    {"CutCountsCharactersNotBytes", "[D]\nk=" + std::string(300, '\xE9') + "\n", "D", "k",
     [] {
         // Each E9 byte of the file becomes the two bytes C3 A9, so 254 characters make 508 bytes.
         // A cut counted in bytes would stop after 127 characters.
         std::string s;
         for (int i = 0; i < 254; ++i) s += "\xC3\xA9";
         return s;
     }()},
    {"CutKeepsSurrogatePairsWhole", utf16(u"[D]\nk=ab\U0001F600c\n", false), "D", "k",
     "ab\xF0\x9F\x98\x80", 4},
    {"DefaultIsCutToo", "", "D", "k", "de", 3},
    {"BufferOfOneGivesNothing", "[D]\nk=v\n", "D", "k", "", 1},
    {"BufferOfZeroGivesNothing", "[D]\nk=v\n", "D", "k", "", 0},
};

// GoogleTest finds this through the namespace of Row, so it has to stay beside the type. Failures
// then show the row's name.
inline void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

}  // namespace profile_rows
