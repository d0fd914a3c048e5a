// Journals an earlier version wrote (journals/, stored as that version
// left them) must still recover: a start after an update finds what the
// killed apply of the old program left. Each is of an apply of Red over Blue
// with the looks kept, killed at one moment; the folders are left by a real
// run killed at that moment, and its journal is swapped for the stored one.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <regex>

#include "tests/platform/apply/look_scene.h"

namespace {

namespace fs = std::filesystem;
using qs_test::Looks;
using qs_test::State;
using qs_test::TempPrefix;

struct OldJournal {
    const char* moment;  // the step the run is killed at
    const char* file;
    bool committed;  // left under the commit mark's name
};

// The work folder of the killed run.
std::string workIn(const fs::path& bmps) {
    for (const auto& e : fs::directory_iterator(bmps)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with(".~qs-work-")) return name;
    }
    ADD_FAILURE() << "no work folder in " << bmps;
    return {};
}

// The stored text with "{work}" named and each "placed/<stage>/{id}" the
// file that stage is now: in the work folder, or under its name once placed.
std::string filledIn(std::string text, const fs::path& bmps) {
    const std::string work = workIn(bmps);
    text = std::regex_replace(text, std::regex("\\{work\\}"), work);
    std::smatch m;
    while (std::regex_search(text, m, std::regex("placed/(s[0-9]+)/\\{id\\}"))) {
        const std::string stage = m[1];
        std::smatch file;
        EXPECT_TRUE(std::regex_search(text, file, std::regex("file/([^/]+)/" + stage + "/")));
        fs::path at = bmps / work / stage;
        if (!fs::exists(at)) at = bmps / file[1].str();
        struct stat st {};
        EXPECT_EQ(::stat(at.c_str(), &st), 0) << at;
        const std::string id = std::to_string(st.st_dev) + "/" + std::to_string(st.st_ino) + "/" +
                               std::to_string(st.st_size);
        text.replace(static_cast<std::size_t>(m.position(0)), m.length(0),
                     "placed/" + stage + "/" + id);
    }
    return text;
}

TEST(OldJournals, EachIsRecoveredToTheLooksBeforeOrAfterAsItsMomentSays) {
    const std::vector<OldJournal> journals = {
        {"stage", "red-over-blue-planned.journal", false},
        {"place", "red-over-blue-placed.journal", false},
        {"commit", "red-over-blue-placed.journal", true},
    };
    State blue, red;
    {
        Looks scene(false);
        ASSERT_TRUE(scene.apply("Blue").ok());
        blue = scene.state();
        ASSERT_TRUE(scene.apply("Red").ok());
        red = scene.state();
    }
    for (const OldJournal& j : journals) {
        SCOPED_TRACE(std::string("killed at ") + j.moment + ", " + j.file);
        Looks scene(false);
        ASSERT_TRUE(scene.apply("Blue").ok());
        auto child = scene.start(
            "Red", {{"QS_STOP_AT", std::string(j.moment) + ":KILL"}, {"QS_LOOKS", "C:\\Skins"}});
        const int status = child->wait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << child->output();
        const fs::path left =
            scene.bmps() / (j.committed ? ".~qs-apply-committed.tmp" : ".~qs-apply-journal.tmp");
        ASSERT_TRUE(fs::exists(left));
        const std::string stored = TempPrefix::readFile(fs::path(QS_OLD_JOURNALS) / j.file);
        ASSERT_FALSE(stored.empty());
        const std::string text = filledIn(stored, scene.bmps());
        fs::remove(left);
        TempPrefix::writeFile(left, text);

        const auto recovered = platform::apply::SkinApply(scene.prefix().system())
                                   .recover("D:\\bmps", qs_test::kLooks);
        ASSERT_TRUE(recovered.ok()) << recovered.error().message();
        EXPECT_EQ(scene.state(), j.committed ? red : blue);
        EXPECT_TRUE(scene.clean());
    }
}

}  // namespace
