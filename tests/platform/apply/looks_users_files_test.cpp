// Bitmaps in the previous look that no apply put there are the user's: the
// next apply never replaces or removes them. One under a name a new file
// takes is set aside under a name that says whose it is; the others stay.
// What the last apply put there is known by its record, and without one (a
// look an older version left) by what such an apply could have put there.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "platform/apply/look_record.h"
#include "platform/apply/skin_apply.h"
#include "tests/platform/apply/look_scene.h"

namespace {

namespace fs = std::filesystem;
using qs_test::ApplyScene;
using qs_test::kLooks;
using qs_test::Snapshot;
using qs_test::TempPrefix;

class UsersLook : public ApplyScene {
  public:
    platform::Result<void> apply(const std::string& skin) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(this->skin(skin))) {
            names.push_back(entry.path().filename().string());
        }
        const platform::System system = prefix().system();
        return platform::apply::SkinApply(system).apply("C:\\Skins\\" + skin, names, "D:\\bmps",
                                                        kLooks);
    }
    fs::path previous() const { return skin("(previous look)"); }
    // The previous look as the user sees it: the record left out.
    Snapshot look() const {
        Snapshot snap = TempPrefix::snapshot(previous());
        snap.erase(kLookRecord);
        return snap;
    }
    fs::path record() const { return previous() / kLookRecord; }
    // What Blue's apply put in the previous look: the old skin's bitmaps.
    Snapshot blueKept() const {
        return {{"A.BMP", "old A.BMP"}, {"c.bmp", "old c.bmp"}, {"E.bmp", "old E.bmp"}};
    }
    // What Red's apply puts there after Blue's: Blue's five bitmaps.
    Snapshot redKept() const {
        Snapshot want;
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            const std::string& stored = kStored[i].empty() ? kNames[i] : kStored[i];
            want[stored] = TempPrefix::readFile(skin("Blue") / kNames[i]);
        }
        return want;
    }
};

struct Arrangement {
    const char* name;
    std::function<void(const UsersLook&)> arrange;  // after Blue's apply
    Snapshot extra;                                 // beside Red's kept files after it
};

// Red takes all five names; Blue's look holds A.BMP, c.bmp and E.bmp.
std::vector<Arrangement> arrangements() {
    return {
        {"the user's own under a name the apply takes",
         [](const UsersLook& s) { TempPrefix::writeFile(s.previous() / "b.bmp", "mine"); },
         {{"b (yours).bmp", "mine"}}},
        {"the user's own under a name no new file takes",
         [](const UsersLook& s) { TempPrefix::writeFile(s.previous() / "z.bmp", "mine"); },
         {{"z.bmp", "mine"}}},
        {"the last look's file edited in place",
         [](const UsersLook& s) {
             TempPrefix::writeFile(s.previous() / "c.bmp", "old c.bmp, edited");
         },
         {{"c (yours).bmp", "old c.bmp, edited"}}},
        {"the last look's file replaced by one of its size and time",
         [](const UsersLook& s) {
             const fs::path at = s.previous() / "A.BMP";
             const auto time = fs::last_write_time(at);
             TempPrefix::writeFile(s.previous() / "mine.tmp", "mix A.BMP");
             fs::rename(s.previous() / "mine.tmp", at);
             fs::last_write_time(at, time);
         },
         {{"A (yours).BMP", "mix A.BMP"}}},
        {"the name that says so taken already",
         [](const UsersLook& s) {
             TempPrefix::writeFile(s.previous() / "b.bmp", "mine");
             TempPrefix::writeFile(s.previous() / "b (yours).bmp", "older mine");
         },
         {{"b (yours).bmp", "older mine"}, {"b (yours 2).bmp", "mine"}}},
    };
}

TEST(UsersLook, WhatTheUserPutInThePreviousLookIsKept) {
    for (const Arrangement& a : arrangements()) {
        SCOPED_TRACE(a.name);
        UsersLook scene;
        ASSERT_TRUE(scene.apply("Blue").ok());
        ASSERT_EQ(scene.look(), scene.blueKept());
        a.arrange(scene);
        ASSERT_TRUE(scene.apply("Red").ok());
        Snapshot want = scene.redKept();
        want.insert(a.extra.begin(), a.extra.end());
        EXPECT_EQ(scene.look(), want);
        EXPECT_EQ(scene.now(), scene.applied("Red"));

        // Undo brings Blue back; the user's files stay theirs through it.
        ASSERT_TRUE(scene.apply("(previous look)").ok());
        for (const auto& [name, bytes] : a.extra) EXPECT_EQ(scene.look().at(name), bytes) << name;
    }
}

// A look an older version left has no record: its files count as the last
// apply's only where that apply could have put them there.
TEST(UsersLook, WithoutARecordOnlyWhatTheLastApplyCouldHaveKeptGoes) {
    UsersLook scene;
    ASSERT_TRUE(scene.apply("Blue").ok());
    ASSERT_TRUE(fs::remove(scene.record()));
    // The bitmap folder has no such name: no apply replaced it.
    TempPrefix::writeFile(scene.previous() / "z.bmp", "mine");
    TempPrefix::writeFile(scene.skin("Two") / "a.bmp", "two a");
    TempPrefix::writeFile(scene.skin("Two") / "b.bmp", "two b");
    ASSERT_TRUE(scene.apply("Two").ok());
    // c.bmp and E.bmp, the last look's, went; A.BMP and b.bmp are Blue's.
    const Snapshot blue = scene.redKept();
    EXPECT_EQ(
        scene.look(),
        (Snapshot{{"A.BMP", blue.at("A.BMP")}, {"b.bmp", blue.at("b.bmp")}, {"z.bmp", "mine"}}));
}

// The time test of a look without a record, at its edges.
TEST(UsersLook, WithoutARecordAFileChangedWellAfterTheApplyIsTheUsers) {
    struct Row {
        std::int64_t keptChanged;  // seconds after the bitmap's placing
        platform::host::Kind kind;
        bool lastApplys;
    };
    const Row rows[] = {
        {0, platform::host::Kind::File, true},      {-3600, platform::host::Kind::File, true},
        {30, platform::host::Kind::File, true},     {31, platform::host::Kind::File, false},
        {86400, platform::host::Kind::File, false}, {0, platform::host::Kind::Link, false},
    };
    for (const Row& r : rows) {
        platform::host::FileInfo kept, placed;
        placed.kind = platform::host::Kind::File;
        placed.changed.sec = 1'800'000'000;
        kept.kind = r.kind;
        kept.changed.sec = placed.changed.sec + r.keptChanged;
        EXPECT_EQ(platform::apply::journal::keptWith(kept, placed), r.lastApplys) << r.keptChanged;
    }
}

// What stands under the record's name and is not a regular file of ours is
// never read as one, waited on, followed or replaced, and a file that is
// not one we wrote is not believed: the look is then judged as one without
// a record (the last look's files go, the user's z.bmp stays).
TEST(UsersLook, ARecordNotProvenOursIsNotTrustedNorTouched) {
    using platform::host::Kind;
    struct Plant {
        const char* name;
        std::function<void(const UsersLook&, const std::string& ours)> plant;
        Kind stays;  // what is left under the name; a regular file is replaced by ours
    };
    const std::vector<Plant> plants = {
        {"a FIFO",
         [](const UsersLook& s, const std::string&) {
             ASSERT_EQ(::mkfifo(s.record().c_str(), 0600), 0);
         },
         Kind::Other},
        {"a folder",
         [](const UsersLook& s, const std::string&) { fs::create_directory(s.record()); },
         Kind::Folder},
        {"a link to a record",
         [](const UsersLook& s, const std::string& ours) {
             TempPrefix::writeFile(s.prefix().dir() / "elsewhere", ours);
             fs::create_symlink(s.prefix().dir() / "elsewhere", s.record());
         },
         Kind::Link},
        {"a file of another header",
         [](const UsersLook& s, const std::string&) {
             TempPrefix::writeFile(s.record(), std::string("other\0end\0", 10));
         },
         Kind::File},
        {"a record cut short",
         [](const UsersLook& s, const std::string& ours) {
             TempPrefix::writeFile(s.record(), ours.substr(0, ours.size() - 4));
         },
         Kind::File},
    };
    for (const Plant& p : plants) {
        SCOPED_TRACE(p.name);
        UsersLook scene;
        ASSERT_TRUE(scene.apply("Blue").ok());
        const std::string ours = TempPrefix::readFile(scene.record());
        fs::remove(scene.record());
        p.plant(scene, ours);
        TempPrefix::writeFile(scene.previous() / "z.bmp", "mine");
        ASSERT_TRUE(scene.apply("Red").ok());

        Snapshot want = scene.redKept();
        want["z.bmp"] = "mine";
        Snapshot bitmaps = scene.look();
        std::erase_if(bitmaps, [](const auto& e) {
            return !e.first.ends_with(".bmp") && !e.first.ends_with(".BMP");
        });
        EXPECT_EQ(bitmaps, want);
        platform::host::FileInfo info;
        ASSERT_EQ(platform::host::statusOf(scene.record(), platform::host::Links::Keep, info), 0);
        EXPECT_EQ(info.kind, p.stays);
        if (p.stays == Kind::File) {
            EXPECT_TRUE(platform::apply::journal::LookRecord::read(scene.previous()));
        } else if (p.stays == Kind::Link) {
            EXPECT_EQ(TempPrefix::readFile(scene.prefix().dir() / "elsewhere"), ours);
        }
    }
}

}  // namespace
