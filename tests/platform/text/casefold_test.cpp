/*
 * Checks how names are compared, folded and matched against wildcards when case does not count.
 * The two table tests use EXPECT on each row, so a failing row prints its inputs and the later
 * rows still run.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/casefold.h"

namespace {

using platform::matchesPattern;
using platform::sameName;

struct NameRow {
    std::string a, b;
    bool same;
};

TEST(SameName, ComparesAsWindowsDoes) {
    // FF and FE are not valid UTF-8, yet they must stay two different bytes: turning both into one
    // replacement character would make the last pair of stray names equal.
    const NameRow rows[] = {
        {"ti59-6.bmp", "TI59-6.BMP", true},
        {"Ärger", "ärger", true},
        {"ÄRGER.BMP", "ärger.bmp", true},
        {"straße", "STRASSE", false},  // no expansion: one character stays one
        {"Ωmega", "ωMEGA", true},
        {"Жук", "жУК", true},
        {"a", "b", false},
        {"a.bmp", "a.bmp ", false},
        {"\xff"
         "abc",
         "\xff"
         "ABC",
         true},  // stray bytes still compare
        {"\xff"
         "abc",
         "\xfe"
         "abc",
         false},
        {"", "", true},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(sameName(r.a, r.b), r.same) << r.a << " vs " << r.b;
    }
}

TEST(FoldName, UpperCasesBeyondAsciiAndKeepsBadBytes) {
    EXPECT_EQ(platform::foldName("ärger-Ø.bmp"), "ÄRGER-Ø.BMP");
    // C3 starts a two-byte UTF-8 character, but "(" cannot continue it. The lone C3 is kept, and
    // folding goes on behind it, so b still becomes B.
    EXPECT_EQ(platform::foldName("a\xc3(b"), "A\xc3(B");
}

struct PatternRow {
    std::string name, pattern;
    bool match;
};

TEST(MatchesPattern, WindowsWildcardsWithoutCase) {
    // "*.*" takes "noext" although it has no dot, while an empty pattern does not match
    // "anything". A pattern must also cover the whole name: "*c" fails on "abcd" because d is left
    // over.
    const PatternRow rows[] = {
        {"FACE.BMP", "*.bmp", true}, {"face.bmp", "*.BMP", true},   {"Ärger.bmp", "ä*.bmp", true},
        {"a.bmpx", "*.bmp", false},  {"a.bmp.txt", "*.bmp", false}, {"bmp", "*.bmp", false},
        {".bmp", "*.bmp", true},     {"a.b.bmp", "*.bmp", true},    {"abc", "a?c", true},
        {"ac", "a?c", false},        {"aäc", "a?c", true},  // ? is one character, not one byte
        {"abc", "*", true},          {"noext", "*.*", true},        {"aXbXc", "*b*c", true},
        {"aaab", "*a*b", true},      {"abcd", "*c", false},         {"anything", "", false},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(matchesPattern(r.name, r.pattern), r.match) << r.name << " ~ " << r.pattern;
    }
}

}  // namespace
