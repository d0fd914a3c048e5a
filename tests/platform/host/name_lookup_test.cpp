// One Windows name, one host file: paths, copying and unpacking resolve a name
// the same way when two host names differ only by case.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/apply/skin_apply.h"
#include "platform/windows/system.h"
#include "tests/support/prefix_fixture.h"
#include "tests/support/unzip.h"
#include "tests/support/zip_builder.h"

namespace qs_test {
namespace {

struct TieRow {
    const char* name;
    std::vector<const char*> onDisk;  // in C:\bmps, each holding "old"
    const char* asked;                // the Windows name written
    const char* chosen;               // the host file that stands for it
};

std::ostream& operator<<(std::ostream& os, const TieRow& r) {
    return os << r.name;
}

// clang-format off
const TieRow kRows[] = {
    {"exact_name_first", {"FACE.BMP", "Face.bmp", "face.bmp"}, "Face.bmp", "Face.bmp"},
    {"else_lowest_in_byte_order", {"face.bmp", "Face.bmp", "FACE.BMP"}, "fAcE.bmp", "FACE.BMP"},
    {"lowest_whatever_the_order_made", {"Face.bmp", "face.bmp"}, "FACE.bmp", "Face.bmp"},
    {"one_match", {"face.bmp"}, "FACE.BMP", "face.bmp"},
};
// clang-format on

// Names that differ only by case cannot both be in one Windows folder.
std::vector<TieRow> rowsHere() {
    std::vector<TieRow> rows(std::begin(kRows), std::end(kRows));
#ifdef _WIN32
    std::erase_if(rows, [](const TieRow& r) { return r.onDisk.size() > 1; });
#endif
    return rows;
}

class NameTie : public ::testing::TestWithParam<TieRow> {
  protected:
    void SetUp() override {
        for (const char* n : GetParam().onDisk) TempPrefix::writeFile(bmps_ / n, "old");
    }

    // What each host file holds afterwards.
    Snapshot expected() const {
        Snapshot want;
        for (const char* n : GetParam().onDisk) want[n] = "old";
        want[GetParam().chosen] = "new";
        return want;
    }

    TempPrefix prefix_;
    fs::path bmps_ = prefix_.root('c') / "bmps";
};

TEST_P(NameTie, PathsResolveToTheChosenFile) {
    const auto system = prefix_.system();
    auto host = system.toHost(std::string("C:\\BMPS\\") + GetParam().asked);
    ASSERT_TRUE(host.ok());
    // The same file, whatever the spelling the host was given.
    EXPECT_TRUE(fs::equivalent(*host, bmps_ / GetParam().chosen)) << host->string();
}

TEST_P(NameTie, CopyingReplacesTheChosenFile) {
    TempPrefix::writeFile(prefix_.root('c') / "skin" / GetParam().asked, "new");
    const auto system = prefix_.system();

    auto copied =
        platform::apply::SkinApply(system).apply("C:\\skin", {GetParam().asked}, "C:\\bmps");

    ASSERT_TRUE(copied.ok()) << copied.error().message();
    EXPECT_EQ(TempPrefix::snapshot(bmps_), expected());
}

TEST_P(NameTie, UnpackingReplacesTheChosenFile) {
    const fs::path zip = prefix_.root('c') / "pack.zip";
    testzip::ZipBuilder(zip).file(std::string("BMPS/") + GetParam().asked, "new").close();

    auto unpacked = testzip::extract(zip, prefix_.root('c'));

    ASSERT_TRUE(unpacked.ok()) << unpacked.error().message();
    EXPECT_TRUE(unpacked->skipped.empty());
    EXPECT_EQ(TempPrefix::snapshot(bmps_), expected());
}

INSTANTIATE_TEST_SUITE_P(Rows, NameTie, ::testing::ValuesIn(rowsHere()),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace qs_test
