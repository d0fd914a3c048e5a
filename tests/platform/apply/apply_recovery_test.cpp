// What recovery may touch after a killed apply: only files it can prove are
// the apply's own. A damaged or planted journal is refused whole, the folder
// left as it is, and the next apply names the file to remove; a file the
// user put under a new name after the kill stays.
#include <gtest/gtest.h>
#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "platform/apply/skin_apply.h"
#include "tests/platform/apply/apply_scene.h"

namespace {

namespace fs = std::filesystem;
using qs_test::ApplyScene;
using qs_test::Snapshot;
using qs_test::TempPrefix;

const std::string kJournal = ".~qs-apply-journal.tmp";
const std::string kCommitted = ".~qs-apply-committed.tmp";

bool killed(qs_test::ChildProcess& child) {
    const int status = child.wait();
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// The journal of an apply of Blue killed once its first file was placed:
// A.BMP moved aside and replaced, every other stage still waiting.
struct Killed {
    ApplyScene scene;
    std::string journal;
    std::vector<std::string> records;  // split at NUL, the header first

    Killed() {
        auto child = scene.start("Blue", {{"QS_STOP_AT", "place:KILL"}});
        EXPECT_TRUE(killed(*child)) << child->output();
        journal = TempPrefix::readFile(scene.bmps() / kJournal);
        for (std::size_t at = 0, nul; (nul = journal.find('\0', at)) != std::string::npos;
             at = nul + 1) {
            records.push_back(journal.substr(at, nul - at));
        }
    }
    // The apply's work folder, from its record.
    std::string work() const {
        for (const std::string& r : records) {
            if (r.starts_with("work/")) return r.substr(5);
        }
        ADD_FAILURE() << "no work record";
        return {};
    }
    // The path under the bitmap folder of a hidden name of the journal.
    std::string hidden(const std::string& dst, int n) const { return work() + "/" + field(dst, n); }
    // Field `n` of the file record of `dst`: 1 dst, 2 stage, 3 keep.
    std::string field(const std::string& dst, int n) const {
        for (const std::string& r : records) {
            if (!r.starts_with("file/" + dst + "/")) continue;
            std::string rest = r;
            for (int i = 0; i < n; ++i) rest = rest.substr(rest.find('/') + 1);
            return rest.substr(0, rest.find('/'));
        }
        ADD_FAILURE() << "no record for " << dst;
        return {};
    }
    fs::path at(const std::string& name) const { return scene.bmps() / name; }
    void rewrite(const std::string& text) const {
        fs::remove(at(kJournal));
        TempPrefix::writeFile(at(kJournal), text);
    }
    void mkdev(const std::string& name) const {
        fs::remove(at(name));
        ASSERT_EQ(::mknod(at(name).c_str(), S_IFCHR | 0644, makedev(1, 3)), 0);
    }
};

struct Damage {
    const char* what;
    // Damages the folder or its journal; returns the file the refusal names.
    std::function<std::string(Killed&)> damage;
};

const std::vector<Damage> kDamages = {
    {"a stranger's file as a stage",
     [](Killed& k) {
         std::string j = k.journal;
         replaceAll(j, k.field("b.bmp", 2), "keep.txt");
         k.rewrite(j);
         return kJournal;
     }},
    {"another bitmap as a keep",
     [](Killed& k) {
         std::string j = k.journal;
         replaceAll(j, k.field("A.BMP", 3), "c.bmp");
         k.rewrite(j);
         return kJournal;
     }},
    {"a name of ours as a destination",
     [](Killed& k) {
         std::string j = k.journal;
         replaceAll(j, "file/b.bmp/", "file/.~qs-apply-lock.tmp/");
         k.rewrite(j);
         return kJournal;
     }},
    {"a stage listed twice",
     [](Killed& k) {
         std::string j = k.journal;
         replaceAll(j, k.field("d.bmp", 2), k.field("b.bmp", 2));
         k.rewrite(j);
         return kJournal;
     }},
    {"a keep listed twice",
     [](Killed& k) {
         std::string j = k.journal;
         replaceAll(j, k.field("E.bmp", 3), k.field("c.bmp", 3));
         k.rewrite(j);
         return kJournal;
     }},
    {"a destination listed twice in another case",
     [](Killed& k) {
         std::string j = k.journal;
         replaceAll(j, "file/b.bmp/", "file/C.BMP/");
         k.rewrite(j);
         return kJournal;
     }},
    {"a record of a kind it does not know",
     [](Killed& k) {
         std::string j = k.journal;
         replaceAll(j, std::string("end\0", 4), std::string("rename/x/y\0end\0", 15));
         k.rewrite(j);
         return kJournal;
     }},
    {"an older version's journal",
     [](Killed& k) {
         std::string j = k.journal;
         replaceAll(j, k.records[0], "quvex-skins apply journal 1");
         k.rewrite(j);
         return kJournal;
     }},
    {"a keep in a look folder it does not name",
     [](Killed& k) {
         std::string j = k.journal;
         replaceAll(j, "/" + k.field("A.BMP", 3) + "/bitmaps",
                    "/" + k.field("A.BMP", 3) + "/previous");
         k.rewrite(j);
         return kJournal;
     }},
    {"a record after the end",
     [](Killed& k) {
         k.rewrite(k.journal + k.records[1] + '\0');
         return kJournal;
     }},
    {"a placed file missing",
     [](Killed& k) {
         std::string j = k.journal;
         replaceAll(j, "placed/" + k.field("d.bmp", 2), "placed/s99");
         k.rewrite(j);
         return kJournal;
     }},
    {"a keep that is a folder",
     [](Killed& k) {
         const std::string keep = k.hidden("A.BMP", 3);
         fs::remove(k.at(keep));
         fs::create_directory(k.at(keep));
         return keep;
     }},
    {"a stage that is a link",
     [](Killed& k) {
         const std::string stage = k.hidden("b.bmp", 2);
         fs::remove(k.at(stage));
         fs::create_symlink("keep.txt", k.at(stage));
         return stage;
     }},
    {"a stage that is a device",
     [](Killed& k) {
         const std::string stage = k.hidden("b.bmp", 2);
         k.mkdev(stage);
         return stage;
     }},
    {"the work folder is a link to its files elsewhere",
     [](Killed& k) {
         const fs::path elsewhere = k.scene.bmps().parent_path() / "elsewhere";
         fs::rename(k.at(k.work()), elsewhere);
         fs::create_symlink(elsewhere, k.at(k.work()));
         return k.work();
     }},
    {"the journal is a folder",
     [](Killed& k) {
         fs::remove(k.at(kJournal));
         fs::create_directory(k.at(kJournal));
         return kJournal;
     }},
    {"the journal is a link to a whole journal",
     [](Killed& k) {
         const fs::path real = TempPrefix::writeFile(k.scene.bmps().parent_path() / "j", k.journal);
         fs::remove(k.at(kJournal));
         fs::create_symlink(real, k.at(kJournal));
         return kJournal;
     }},
    {"the journal is a device",
     [](Killed& k) {
         k.mkdev(kJournal);
         return kJournal;
     }},
    {"a stranger's file under the commit mark's name",
     [](Killed& k) {
         TempPrefix::writeFile(k.at(kCommitted), "not ours");
         return kCommitted;
     }},
    {"a record longer than any this program writes",
     [](Killed& k) {
         std::string j = k.journal;
         replaceAll(j, "file/b.bmp/", "file/" + std::string(70000, 'b') + ".bmp/");
         k.rewrite(j);
         return kJournal;
     }},
    {"far longer than its own records say",
     [](Killed& k) {
         const int fd = ::open(k.at(kJournal).c_str(), O_WRONLY);
         EXPECT_EQ(::ftruncate(fd, off_t{20} << 20), 0);
         ::close(fd);
         return kJournal;
     }},
};

TEST(ApplyRecovery, ADamagedOrPlantedJournalIsRefusedWholeAndTheNextApplyNamesIt) {
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.what);
        Killed k;
        const std::string named = d.damage(k);
        const Snapshot before = k.scene.now();

        const auto recovered =
            platform::apply::SkinApply(k.scene.prefix().system()).recover("D:\\bmps");
        if (recovered.ok()) {
            ADD_FAILURE() << "recovered, not refused";
            continue;  // on to the other rows
        }
        // Killed once A.BMP went aside: the journal is the one record of it.
        EXPECT_EQ(recovered.error().kind, platform::ErrorKind::Unfinished);
        std::string win = "D:\\bmps\\" + named;
        std::replace(win.begin(), win.end(), '/', '\\');
        EXPECT_EQ(recovered.error().path, win);
        EXPECT_EQ(recovered.error().aside, "D:\\bmps\\" + k.work());
        EXPECT_EQ(k.scene.now(), before);

        auto apply = k.scene.start("Red", {});
        const int status = apply->wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << apply->output();
        EXPECT_NE(apply->output().find(win), std::string::npos) << apply->output();
        EXPECT_EQ(k.scene.now(), before);
    }
}

// The user, seeing the apply fail, copies the skin in by hand before the
// next start: every file copied stays, new names too.
TEST(ApplyRecovery, FilesCopiedByHandAfterAKillStayWhereverTheApplyWasKilled) {
    // After the journal, each of the five stages, and the mark that
    // placing begins: no file of the apply had taken a name yet.
    for (const char* at : {"2", "3", "5", "7", "placing"}) {
        SCOPED_TRACE(std::string("killed at ") + at);
        ApplyScene scene;
        auto child = scene.start("Blue", {{"QS_STOP_AT", std::string(at) + ":KILL"}});
        ASSERT_TRUE(killed(*child)) << child->output();
        for (std::size_t i = 0; i < ApplyScene::kNames.size(); ++i) {
            const std::string& stored = ApplyScene::kStored[i];
            TempPrefix::writeFile(scene.bmps() / (stored.empty() ? ApplyScene::kNames[i] : stored),
                                  TempPrefix::readFile(scene.skin("Blue") / ApplyScene::kNames[i]));
        }
        ASSERT_TRUE(platform::apply::SkinApply(scene.prefix().system()).recover("D:\\bmps").ok());
        EXPECT_EQ(scene.now(), scene.applied("Blue"));
    }
}

// A new name whose file was replaced after the kill is not the apply's
// any more: the rest is undone around it.
TEST(ApplyRecovery, ANewNameHoldingAnotherFileThanThePlacedOneStays) {
    ApplyScene scene;
    auto child = scene.start("Blue", {{"QS_STOP_AT", "18:KILL"}});  // every file in place
    ASSERT_TRUE(killed(*child)) << child->output();
    fs::remove(scene.bmps() / "b.bmp");
    TempPrefix::writeFile(scene.bmps() / "b.bmp", "the user's own b");
    ASSERT_TRUE(platform::apply::SkinApply(scene.prefix().system()).recover("D:\\bmps").ok());
    Snapshot want = scene.old();
    want["b.bmp"] = "the user's own b";
    EXPECT_EQ(scene.now(), want);
}

// As a killed "sudo" run leaves them: a lock file and a journal of root's
// in a folder another account owns. That account's next apply recovers the
// journal and applies; the lock file of root's goes too.
TEST(ApplyRecovery, AnotherAccountsLockAndJournalBlockNothing) {
    ASSERT_EQ(::geteuid(), 0u) << "needs root to leave files of another account";
    ApplyScene scene;
    constexpr uid_t kNobody = 65534;
    // The account's own folder from the start: what root makes in it is given to them.
    ASSERT_EQ(::chown(scene.bmps().c_str(), kNobody, kNobody), 0);
    auto child = scene.start("Blue", {{"QS_STOP_AT", "place:KILL"}});
    ASSERT_TRUE(killed(*child)) << child->output();
    const fs::path lock = TempPrefix::writeFile(scene.bmps() / ".~qs-apply-lock.tmp", "");
    fs::permissions(lock, fs::perms::owner_read | fs::perms::owner_write);

    for (fs::path p = scene.bmps(); p != p.root_path(); p = p.parent_path()) {
        fs::permissions(p, fs::perms::others_exec | fs::perms::others_read, fs::perm_options::add);
    }
    for (const auto& e : fs::recursive_directory_iterator(scene.prefix().dir())) {
        if (e.is_symlink()) continue;
        fs::permissions(e.path(),
                        e.is_directory() ? fs::perms::others_read | fs::perms::others_exec
                                         : fs::perms::others_read,
                        fs::perm_options::add);
    }
    ASSERT_EQ(::chown(scene.bmps().c_str(), kNobody, kNobody), 0);

    auto next = scene.start(
        "Red", {}, {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    const int status = next->wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << next->output();
    EXPECT_EQ(scene.now(), scene.applied("Red"));
}

}  // namespace
