// A skin's bitmaps checked against the bitmap folder through real files:
// every crafted bitmap classified, then what replaces, differs, keeps and
// adds, names compared as Windows compares them.
#include "setup/skin_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "tests/support/bmp_cases.h"
#include "tests/support/prefix_fixture.h"

namespace qs_test {
namespace {

struct Folders {
    TempPrefix prefix;
    fs::path skin = TempPrefix::makeFolder(prefix.root('c') / "skins/Blue");
    fs::path bmps = TempPrefix::makeFolder(prefix.root('c') / "bmps");
    platform::System system = prefix.system();

    setup::SkinCheck check(const std::vector<std::string>& names) const {
        return setup::checkSkin(system, "C:\\skins\\Blue", names, "C:\\bmps");
    }
};

// Each crafted file, in a skin and in the bitmap folder alike: the broken
// ones are broken (the reason given), the rest replace their twins quietly.
TEST(SkinCheck, ClassifiesEveryCraftedBitmap) {
    Folders f;
    std::vector<std::string> names;
    std::map<std::string, BmpCase> byName;
    for (BmpCase& c : bmpCases()) {
        const std::string name = c.name + ".bmp";
        TempPrefix::writeFile(f.skin / name, c.bytes);
        TempPrefix::writeFile(f.bmps / name, c.bytes);
        names.push_back(name);
        byName.emplace(name, std::move(c));
    }
    const setup::SkinCheck check = f.check(names);

    std::vector<std::string> broken, wantBroken;
    for (const auto& b : check.broken) {
        broken.push_back(b.name);
        EXPECT_NE(b.reason.find(byName.at(b.name).broken), std::string::npos)
            << b.name << ": " << b.reason;
    }
    for (const auto& [name, c] : byName) {
        if (!c.valid()) wantBroken.push_back(name);
    }
    std::sort(broken.begin(), broken.end());
    EXPECT_EQ(broken, wantBroken);
    EXPECT_TRUE(check.differs.empty());
    EXPECT_EQ(check.replaces, names.size());
    EXPECT_TRUE(check.keeps.empty());
    EXPECT_TRUE(check.adds.empty());
    EXPECT_FALSE(check.applies());
}

TEST(SkinCheck, SaysWhatReplacesDiffersKeepsAndAdds) {
    Folders f;
    TempPrefix::writeBmp(f.bmps / "ti59-6.bmp", 20, 40, 0x112233);
    TempPrefix::writeBmp(f.bmps / "Keys.BMP", 72, 72, 0x445566);
    TempPrefix::writeBmp(f.bmps / "sqrt.bmp", 8, 8, 0);
    TempPrefix::writeBmp(f.bmps / "old.bmp", 8, 8, 0);
    TempPrefix::writeBmp(f.bmps / "Alpha.bmp", 8, 8, 0);
    // The current one broken: whatever replaces it is no difference.
    TempPrefix::writeFile(f.bmps / "cut.bmp", "BM");

    TempPrefix::writeBmp(f.skin / "ti59-6.bmp", 20, 40, 0xFFFFFF);  // colour alone: the same
    TempPrefix::writeBmp(f.skin / "keys.bmp", 64, 64, 0x445566);
    BmpLayout eightBits;  // the same size, another kind
    eightBits.width = 8, eightBits.height = 8, eightBits.bits = 8;
    eightBits.palette = {0, 0xFFFFFF};
    eightBits.pixels = bmpRows(8, 8, 8, [](int, int) { return 1u; });
    TempPrefix::writeFile(f.skin / "sqrt.bmp", buildBmp(eightBits));
    TempPrefix::writeBmp(f.skin / "cut.bmp", 3, 3, 0);
    TempPrefix::writeBmp(f.skin / "new.bmp", 3, 3, 0);

    const setup::SkinCheck check =
        f.check({"cut.bmp", "keys.bmp", "new.bmp", "sqrt.bmp", "ti59-6.bmp"});
    EXPECT_TRUE(check.compared);
    EXPECT_TRUE(check.broken.empty());
    ASSERT_EQ(check.differs.size(), 2u);
    EXPECT_EQ(check.differs[0].name, "keys.bmp");
    EXPECT_EQ(check.differs[0].skin, (setup::BitmapShape{64, 64, 24, false}));
    EXPECT_EQ(check.differs[0].current, (setup::BitmapShape{72, 72, 24, false}));
    EXPECT_EQ(check.differs[1].name, "sqrt.bmp");
    EXPECT_EQ(check.differs[1].skin, (setup::BitmapShape{8, 8, 8, true}));
    EXPECT_EQ(check.replaces, 4u);
    EXPECT_EQ(check.adds, std::vector<std::string>{"new.bmp"});
    EXPECT_EQ(check.keeps, (std::vector<std::string>{"Alpha.bmp", "old.bmp"}));
    EXPECT_TRUE(check.applies());
}

// A bitmap that cannot be opened is as broken as one that does not decode;
// a bitmap folder that cannot be listed compares nothing.
TEST(SkinCheck, UnreadableFilesAreBrokenAndAnUnknownFolderComparesNothing) {
    Folders f;
    TempPrefix::writeBmp(f.skin / "a.bmp", 4, 4, 0);
    TempPrefix::makeFolder(f.skin / "folder.bmp");
    auto check = f.check({"a.bmp", "folder.bmp", "gone.bmp"});
    ASSERT_EQ(check.broken.size(), 2u);
    EXPECT_EQ(check.broken[0].name, "folder.bmp");
    EXPECT_EQ(check.broken[1].name, "gone.bmp");
    EXPECT_EQ(check.adds.size(), 3u);

    check = setup::checkSkin(f.system, "C:\\skins\\Blue", {"a.bmp"}, "C:\\nowhere");
    EXPECT_FALSE(check.compared);
    EXPECT_TRUE(check.adds.empty() && check.keeps.empty() && check.differs.empty());
    EXPECT_TRUE(check.applies());
}

}  // namespace
}  // namespace qs_test
