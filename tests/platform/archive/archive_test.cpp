// Extraction of archives built here, good and hostile. Every case checks
// what is under the destination afterwards, that nothing changed beside it
// and that the working folder stayed where it was.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "tests/support/prefix_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unzip.h"
#include "tests/support/zip_builder.h"

namespace {

namespace fs = std::filesystem;
using platform::ErrorKind;
using qs_test::TempFolder;
using testzip::Method;
using testzip::slashes;
using testzip::ZipBuilder;

// Relative path -> contents; "<dir>" for a folder, "-> target" for a link.
using Tree = std::map<std::string, std::string>;
// Markers share one string with file contents, so no test file may contain exactly this text or
// begin with "-> ".
constexpr const char* kDir = "<dir>";

// Snapshots a folder as a map, so that two states compare with == and a mismatch shows names and
// contents.
Tree tree(const fs::path& root) {
    Tree t;
    // A missing root counts as an empty tree, where iterating over it would throw.
    if (!fs::exists(fs::symlink_status(root))) return t;
    // The iterator does not descend into linked folders by default, so a link stays one entry and
    // its target's files are not listed.
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        // The generic UTF-8 form gives the keys forward slashes and one encoding, whatever the
        // host's native path type.
        const std::u8string u8 = e.path().lexically_relative(root).generic_u8string();
        const std::string rel(u8.begin(), u8.end());
        // Links must be tested first: is_directory() follows them, so a link to a folder would be
        // recorded as a folder.
        if (e.is_symlink()) {
            t[rel] = "-> " + fs::read_symlink(e.path()).string();
        } else if (e.is_directory()) {
            t[rel] = kDir;
        } else {
            t[rel] = testzip::readBytes(e.path());
        }
    }
    return t;
}

// The reverse of tree(): builds on disk what a map describes.
void plant(const fs::path& root, const Tree& t) {
    for (const auto& [rel, what] : t) {
        const fs::path p = root / fs::path(std::u8string(rel.begin(), rel.end()));
        // Rows may leave parents out: "blue/ti59-6.bmp" alone also makes "blue".
        fs::create_directories(p.parent_path());
        if (what == kDir) {
            fs::create_directories(p);
        } else if (what.starts_with("-> ")) {
            // Drops the three characters of "-> ". The target stays as written, so "../outside"
            // planted in dest leads to the folder beside dest.
            fs::create_symlink(what.substr(3), p);
        } else {
            testzip::writeBytes(p, what);
        }
    }
}

// Everything beside the destination folder.
Tree outside(const fs::path& root) {
    Tree t = tree(root);
    // The prefix test drops dest and all below it, but also any sibling whose name begins with
    // "dest", so helpers must not use such names.
    std::erase_if(t, [](const auto& kv) { return kv.first.starts_with("dest"); });
    return t;
}

std::string cwd() {
    return fs::current_path().string();
}

// Flips one byte of `marker` where it lies in the archive (stored data).
std::string damage(std::string bytes, std::string_view marker) {
    const auto at = bytes.find(marker);
    if (at == std::string::npos) throw std::runtime_error("marker not found");
    // Flips one bit, turning 'P' (0x50) into 'p' (0x70). The length and headers stay as they were,
    // so only the checksum disagrees. A compressed entry would not contain the marker, and the
    // search above would throw.
    bytes[at] ^= 0x20;
    return bytes;
}

// Sets the "encrypted" flag of an entry in its local and central headers.
std::string flagEncrypted(std::string bytes, std::string_view name) {
    for (auto at = bytes.find(name); at != std::string::npos; at = bytes.find(name, at + 1)) {
        // The name follows 30 fixed bytes in a local header and 46 in a central one, with the
        // flags at offsets 6 and 8. The size test comes first because at - 30 would wrap around
        // for a hit near the start. Checking the signature leaves hits inside file data alone.
        if (at >= 30 && bytes.compare(at - 30, 4, "PK\x03\x04") == 0) bytes[at - 30 + 6] |= 1;
        if (at >= 46 && bytes.compare(at - 46, 4, "PK\x01\x02") == 0) bytes[at - 46 + 8] |= 1;
    }
    return bytes;
}

struct Case {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    // Writes the archive; the second argument is the temp folder holding it.
    std::function<void(const fs::path& zip, const fs::path& root)> make;
    Tree before;                       // planted under the destination first
    Tree after;                        // the destination afterwards
    std::vector<std::string> skipped;  // entry names refused or removed ($ROOT: the temp folder)
    bool damagedArchive = false;       // an archive-wide read error is reported too
};

// GoogleTest finds this by argument-dependent lookup; without it, a failure would print the struct
// as raw bytes.
void PrintTo(const Case& row, std::ostream* os) {
    *os << row.name;
}

// Each case once with one reader and once with two sharing the entries.
class Extract : public ::testing::TestWithParam<std::tuple<Case, std::size_t>> {};

TEST_P(Extract, LeavesExactlyTheExpectedFiles) {
    const auto& [c, readers] = GetParam();
    TempFolder temp;
    const fs::path zip = temp.path() / "pack.zip";
    const fs::path dest = temp.path() / "dest";
    plant(temp.path() / "outside", {{"victim.txt", "untouched"}});
    plant(dest, c.before);
    c.make(zip, temp.path());
    // Taken after the archive is written, or pack.zip itself would count as a change. It also
    // records victim.txt, so writing through a link shows up here.
    const Tree besideBefore = outside(temp.path());
    const std::string cwdBefore = cwd();

    const auto result = testzip::extract(zip, dest, readers);

    // Refused entries do not fail the run. They are listed in result->skipped, even when nothing
    // at all was unpacked.
    ASSERT_TRUE(result.ok()) << result.error().message();
    EXPECT_EQ(tree(dest), c.after);
    EXPECT_EQ(outside(temp.path()), besideBefore);
    EXPECT_EQ(cwd(), cwdBefore);
    std::vector<std::string> skipped;
    bool archiveError = false;
    for (const auto& e : result->skipped) {
        // An error carrying the archive's own path concerns the whole archive, so it is kept apart
        // from the entry names.
        if (e.path == zip.string()) {
            archiveError = true;
        } else {
            skipped.push_back(slashes(e.path));
        }
    }
    // Sorted on both sides, so a row may list its names in any order; ExtractReport covers the
    // order itself.
    std::sort(skipped.begin(), skipped.end());
    std::vector<std::string> expected = c.skipped;
    for (auto& name : expected) {
        // The temp folder's name is known only at run time. The five characters of "$ROOT" give
        // way to it, so "$ROOT/escaped" matches the absolute name the row put in its archive.
        if (name.starts_with("$ROOT")) name.replace(0, 5, temp.path().string());
        name = slashes(name);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(skipped, expected);
    // Compared both ways, so an archive-wide error in a row that expects none fails too.
    EXPECT_EQ(archiveError, c.damagedArchive);
}

const std::string kBig(200'000, 'b');

const Case kCases[] = {
    {"GoodPack",
     [](const fs::path& z, const fs::path&) {
         // Blue and Blue/sub have no entries of their own and must be made for their files. The
         // "." part vanishes, and "note\" becomes a folder because its name ends in a separator.
         ZipBuilder(z)
             .folder("quvex/")
             .file("quvex/ti59-6.bmp", "face", Method::Store)
             .file("Blue\\ti59-6.bmp", "blue face")
             .file("Blue\\sub/./key.bmp", "key", Method::Store)
             .file("empty.txt", "")
             .folder("emptydir")
             .file("note\\", "")
             .close();
     },
     {},
     {{"quvex", kDir},
      {"quvex/ti59-6.bmp", "face"},
      {"Blue", kDir},
      {"Blue/ti59-6.bmp", "blue face"},
      {"Blue/sub", kDir},
      {"Blue/sub/key.bmp", "key"},
      {"empty.txt", ""},
      {"emptydir", kDir},
      {"note", kDir}},
     {}},
    {"NamesLeavingTheFolder",
     [](const fs::path& z, const fs::path& root) {
         // "a/../../x" enters a, returns, then climbs one level above the destination. It must be
         // refused before "a" is made, since only ok.txt may remain.
         ZipBuilder(z)
             .file("../x", "1")
             .file("a/../../x", "2")
             .file("..\\x", "3")
             .file("C:\\x", "4")
             .file("c:x", "5")
             .file((root / "escaped").string(), "6")
             .file("\\x", "7")
             .file("ok.txt", "ok")
             .close();
     },
     {},
     {{"ok.txt", "ok"}},
     {"../x", "a/../../x", "..\\x", "C:\\x", "c:x", "$ROOT/escaped", "\\x"}},
    {"LinkEntryThenFileThroughIt",
     [](const fs::path& z, const fs::path& root) {
         // Both links are refused, so the later entries find nothing there and make a real folder
         // "link" and a plain file "rel". Had a link been made, victim.txt would have been
         // overwritten.
         ZipBuilder(z)
             .symlink("link", (root / "outside").string().c_str())
             .symlink("rel", "../outside/victim.txt")
             .file("link/victim.txt", "through the link")
             .file("rel", "over the link")
             .close();
     },
     {},
     {{"link", kDir}, {"link/victim.txt", "through the link"}, {"rel", "over the link"}},
     {"link", "rel"}},
    {"ExistingLinksAreNeverFollowed",
     [](const fs::path& z, const fs::path&) {
         // Names match without regard to case. A linked folder on the way refuses the entry, while
         // a link in the file's own place is replaced by a new file under the old spelling,
         // leaving its target untouched.
         ZipBuilder(z).file("Skins/x.bmp", "x").file("FACE.BMP", "new face").close();
     },
     {{"skins", "-> ../outside"}, {"face.bmp", "-> ../outside/victim.txt"}},
     {{"skins", "-> ../outside"}, {"face.bmp", "new face"}},
     {"Skins/x.bmp"}},
    {"CaseVariantsReplaceExistingNames",
     [](const fs::path& z, const fs::path&) {
         // The spelling already on disk wins, the contents of the last entry win: X/a.TXT ends as
         // x/A.txt holding "2". The umlaut entry needs case matching beyond ASCII, as C3 84 and C3
         // A4 are the two cases of one letter.
         ZipBuilder(z)
             .folder("Blue/")
             .file("Blue/TI59-6.BMP", "new")
             .file("BLUE/Extra.bmp", "extra")
             .file("\xC3\x84RGER/A.bmp", "a", Method::Deflate, true)
             .file("x/A.txt", "1")
             .file("X/a.TXT", "2")
             .close();
     },
     {{"blue/ti59-6.bmp", "old"}, {"blue/keep.bmp", "keep"}, {"\xC3\xA4rger", kDir}},
     {{"blue", kDir},
      {"blue/ti59-6.bmp", "new"},
      {"blue/keep.bmp", "keep"},
      {"blue/Extra.bmp", "extra"},
      {"\xC3\xA4rger", kDir},
      {"\xC3\xA4rger/A.bmp", "a"},
      {"x", kDir},
      {"x/A.txt", "2"}},
     {}},
    {"NamesMeetBelowASharedFolder",
     [](const fs::path& z, const fs::path&) {
         // "pack/red" is a file by the time "pack/RED/x.bmp" needs a folder there, so the latter
         // is refused. With two readers this holds only if both names go to the same one;
         // otherwise the result would depend on timing.
         ZipBuilder(z)
             .folder("pack/")
             .file("pack/Blue/a.bmp", "a")
             .file("pack/red", "a file")
             .file("pack/green/g.bmp", "g")
             .file("pack/blue/B.bmp", "b")
             .file("pack/RED/x.bmp", "x")
             .file("pack/Green/g.BMP", "g2")
             .close();
     },
     {},
     {{"pack", kDir},
      {"pack/Blue", kDir},
      {"pack/Blue/a.bmp", "a"},
      {"pack/Blue/B.bmp", "b"},
      {"pack/red", "a file"},
      {"pack/green", kDir},
      {"pack/green/g.bmp", "g2"}},
     {"pack/RED/x.bmp"}},
    {"SomethingInTheWay",
     [](const fs::path& z, const fs::path&) {
         // A file never replaces a folder, nor a folder a file, so the tree stays as planted. The
         // report keeps the entry's own spelling, including the slash of "Note/".
         ZipBuilder(z).file("face.bmp", "f").file("blue/x.bmp", "x").folder("Note/").close();
     },
     {{"Face.bmp", kDir}, {"blue", "a file"}, {"note", "a file"}},
     {{"Face.bmp", kDir}, {"blue", "a file"}, {"note", "a file"}},
     {"face.bmp", "blue/x.bmp", "Note/"}},
    {"Cp437AndUtf8Names",
     [](const fs::path& z, const fs::path&) {
         // Byte 0x82 is é and 0x84 is ä in code page 437, and neither can start a UTF-8 character.
         // "Gr\xC3\xBCn" is valid UTF-8, so it is read as such even without the flag.
         ZipBuilder(z)
             .file("caf\x82.bmp", "cp437")
             .file("caf\x82\\\x84.bmp", "cp437 in a folder")
             .file("\xC3\x84rger.bmp", "flagged", Method::Store, true)
             .file("Gr\xC3\xBCn.bmp", "unflagged utf-8")
             .close();
     },
     {},
     {{"caf\xC3\xA9.bmp", "cp437"},
      {"caf\xC3\xA9", kDir},
      {"caf\xC3\xA9/\xC3\xA4.bmp", "cp437 in a folder"},
      {"\xC3\x84rger.bmp", "flagged"},
      {"Gr\xC3\xBCn.bmp", "unflagged utf-8"}},
     {}},
    {"NamesWindowsForbids",
     [](const fs::path& z, const fs::path&) {
         // Reserved names count in any case, with an extension, or with a space before it. "d/a:b"
         // must not leave an empty folder d behind.
         ZipBuilder b(z);
         for (const char* n : {"a<b", "a>b", "d/a:b", "a\"b", "a|b", "a?b", "a*b", "ctl\x01", "CON",
                               "lpt1.txt", "Nul .bmp", "trail.", "trail "}) {
             b.file(n, "no");
         }
         b.file("fine.bmp", "yes").close();
     },
     {},
     {{"fine.bmp", "yes"}},
     {"a<b", "a>b", "d/a:b", "a\"b", "a|b", "a?b", "a*b", "ctl\x01", "CON", "lpt1.txt", "Nul .bmp",
      "trail.", "trail "}},
    {"BadCrcEntryIsRemoved",
     [](const fs::path& z, const fs::path&) {
         ZipBuilder(z)
             .file("good.bmp", "good")
             .file("bad.bmp", "PAYLOAD-TO-DAMAGE", Method::Store)
             .file("after.bmp", "after")
             .close();
         // The checksum can be judged only once all the data has been read, so the file must be
         // taken away again. after.bmp shows that reading carries on past the damage.
         testzip::writeBytes(z, damage(testzip::readBytes(z), "PAYLOAD-TO-DAMAGE"));
     },
     {},
     {{"good.bmp", "good"}, {"after.bmp", "after"}},
     {"bad.bmp"}},
    {"TruncatedArchive",
     [](const fs::path& z, const fs::path&) {
         ZipBuilder(z)
             .file("a.bmp", "a")
             .folder("d")
             .file("d/b.bmp", "b", Method::Store)
             .file("big.bmp", kBig, Method::Store)
             .close();
         const std::string bytes = testzip::readBytes(z);
         // Keeps 100,000 of the 200,000 data bytes and loses the central directory at the
         // archive's end. Entries before the cut must still come out, and the half-read file must
         // not stay. The search works because big.bmp is stored uncompressed.
         testzip::writeBytes(z, bytes.substr(0, bytes.find(kBig) + kBig.size() / 2));
     },
     {},
     {{"a.bmp", "a"}, {"d", kDir}, {"d/b.bmp", "b"}},
     {"big.bmp"},
     true},
    {"EncryptedEntriesAreSkipped",
     [](const fs::path& z, const fs::path&) {
         ZipBuilder(z, "secret").file("s1.bmp", "one").file("s2.bmp", "two", Method::Store).close();
     },
     {},
     {},
     {"s1.bmp", "s2.bmp"}},
    {"EncryptedAmongPlainEntries",
     [](const fs::path& z, const fs::path&) {
         ZipBuilder(z).file("plain.bmp", "p").file("secret.bmp", "s").file("last.bmp", "l").close();
         // Only the flag changes and the data stays plain, so the flag alone must get the entry
         // refused, without stopping its neighbours.
         testzip::writeBytes(z, flagEncrypted(testzip::readBytes(z), "secret.bmp"));
     },
     {},
     {{"plain.bmp", "p"}, {"last.bmp", "l"}},
     {"secret.bmp"}},
    {"EmptyArchive", [](const fs::path& z, const fs::path&) { ZipBuilder(z).close(); }, {}, {}, {}},
};

// On Windows two kinds of rows are left out: those that plant a link
// (Wine makes none on the host; link entries of an archive are refused on
// both systems), and those with a name that is not ASCII, whose host path
// the Windows build still makes through the ANSI code page.
std::vector<Case> casesHere() {
    std::vector<Case> rows(std::begin(kCases), std::end(kCases));
#ifdef _WIN32
    const auto nonAscii = [](const std::string& s) {
        // Masking the top bit works whether char is signed or not, unlike a comparison with 0x7F.
        return std::any_of(s.begin(), s.end(), [](char ch) { return ch & 0x80; });
    };
    std::erase_if(rows, [&](const Case& c) {
        return std::any_of(c.before.begin(), c.before.end(),
                           [](const auto& kv) { return kv.second.starts_with("-> "); }) ||
               std::any_of(c.after.begin(), c.after.end(),
                           [&](const auto& kv) { return nonAscii(kv.first); });
    });
#endif
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Zip, Extract,
                         ::testing::Combine(::testing::ValuesIn(casesHere()),
                                            ::testing::Values(1, 2)),
                         [](const auto& p) {
                             // Gives names such as GoodPack_1_readers; the reader count keeps the
                             // two runs of a row distinct.
                             return std::string(std::get<0>(p.param).name) + "_" +
                                    std::to_string(std::get<1>(p.param)) + "_readers";
                         });

}  // namespace
