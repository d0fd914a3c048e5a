// OK in the real window: which files end up in the bitmap folder, from
// where, and that a failed copy leaves that folder exactly as it was.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "controls/dir_list.h"
#include "controls/push_button.h"
#include "platform/base/faults.h"
#include "platform/host/host.h"
#include "platform/text/casefold.h"
#include "tests/app/window_fixture.h"
#ifndef _WIN32
#include "tests/support/running_program.h"
#endif
#include "tests/support/tmpfs_mount.h"

namespace qs_test {
namespace {

using platform::faults::Operation;
using platform::faults::ScopedFault;
using Files = std::vector<std::pair<std::string, std::string>>;  // name -> contents

const std::string kSkins = "D:\\Calc\\quvex\\skins";
const std::string kBlue = kSkins + "\\blue";
const std::string kBmps = "D:\\Calc\\quvex\\bmps";
const std::string kBmpsRel = "drive_d/Calc/quvex/bmps/";  // in a snapshot of the temp folder
const std::string kSkinsRel = "drive_d/Calc/quvex/skins/";

// Program in D:\Calc\quvex\skins without settings: the bitmap folder is
// D:\Calc\quvex\bmps. Started from C:\work.
class Apply : public ::testing::Test {
  protected:
    Apply() : skins_(run_.host("d:/Calc/quvex/skins")), bmps_(run_.host("d:/Calc/quvex/bmps")) {}

    // A bitmap's text is carried by a valid bitmap, which the check before
    // OK passes; other files hold their text.
    static std::string contents(const std::string& name, const std::string& text) {
        const std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
        return platform::sameName(ext, ".bmp") ? taggedBmp(text) : text;
    }

    // A name with a leading dot is hidden, on Windows by its attribute.
    static void fill(const fs::path& folder, const Files& files) {
        TempPrefix::makeFolder(folder);
        for (const auto& [name, text] : files) {
            TempPrefix::writeFile(folder / name, contents(name, text));
            if (name.starts_with('.')) TempPrefix::hide(folder / name);
        }
    }

    // Starts the program, opens `folder` in Dir1 and shows the window.
    void startIn(const std::string& folder, const fs::path& program = {}) {
        run_.start(program.empty() ? skins_ : program,
                   TempPrefix::makeFolder(run_.host("c:/work")));
        ASSERT_TRUE(dir()->setPath(folder).ok()) << folder;
        run_.window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&run_.window()));
        ASSERT_TRUE(ok()->isEnabled());
    }

    void pressOk() { QTest::mouseClick(ok(), Qt::LeftButton); }
    // All the prefix holds but the previous look's record of what the last
    // apply put there, which the apply's own tests check.
    Snapshot everything() {
        Snapshot all = TempPrefix::snapshot(run_.prefix().dir());
        all.erase(kSkinsRel + "(previous look)/.~qs-look-record.tmp");
        return all;
    }

    // `before` with the bitmap folder's entries replaced by `bmps`.
    static Snapshot withBmps(Snapshot before, const Files& bmps) {
        std::erase_if(before, [](const auto& e) {
            return e.first.starts_with(kBmpsRel) && e.first != kBmpsRel;
        });
        for (const auto& [name, text] : bmps) before[kBmpsRel + name] = contents(name, text);
        return before;
    }

    // `after` with the looks an apply keeps: what it replaced, and the
    // bitmaps of the folder before (`old`), taken as the original.
    static Snapshot withLooks(Snapshot after, const Files& replaced, const Files& old) {
        after[kSkinsRel + "(previous look)/"] = "";
        for (const auto& [name, text] : replaced)
            after[kSkinsRel + "(previous look)/" + name] = contents(name, text);
        after[kSkinsRel + "(original look)/"] = "";
        for (const auto& [name, bytes] : old) {
            const std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
            if (platform::sameName(ext, ".bmp"))
                after[kSkinsRel + "(original look)/" + name] = contents(name, bytes);
        }
        return after;
    }

    controls::DirList* dir() { return run_.control<controls::DirList>("Dir1"); }
    controls::PushButton* ok() { return run_.control<controls::PushButton>("Command1"); }
    std::string messages() const { return run_.messages().join('\n').toStdString(); }

    WindowRun run_;
    fs::path skins_, bmps_;
};

struct CopyRow {
    const char* name;
    Files skin;      // D:\Calc\quvex\skins\blue; "sub/x" lies in a subfolder
    Files bmps;      // the bitmap folder before
    Files want;      // the bitmap folder after
    Files replaced;  // the previous look after
};

std::ostream& operator<<(std::ostream& os, const CopyRow& r) {
    return os << r.name;
}

const CopyRow kCopies[] = {
    {"three_bitmaps_and_nothing_else",
     {{"a.bmp", "new a"},
      {"b.bmp", "new b"},
      {"ti59-6.bmp", "new face"},
      {"readme.txt", "r"},
      {"a.bmpx", "x"},
      {".hidden.bmp", "h"},
      {"sub/c.bmp", "c"}},
     {{"a.bmp", "old a"},
      {"b.bmp", "old b"},
      {"ti59-6.bmp", "old face"},
      {"keep.bmp", "k"},
      {"notes.txt", "n"}},
     {{"a.bmp", "new a"},
      {"b.bmp", "new b"},
      {"ti59-6.bmp", "new face"},
      {"keep.bmp", "k"},
      {"notes.txt", "n"}},
     {{"a.bmp", "old a"}, {"b.bmp", "old b"}, {"ti59-6.bmp", "old face"}}},
    {"upper_case_replaces_under_the_existing_name",
     {{"FACE.BMP", "new face"}},
     {{"face.bmp", "old face"}},
     {{"face.bmp", "new face"}},
     {{"face.bmp", "old face"}}},
    {"lower_case_replaces_under_the_existing_name",
     {{"ti59-6.bmp", "new"}, {"Extra.Bmp", "extra"}},
     {{"TI59-6.BMP", "old"}},
     {{"TI59-6.BMP", "new"}, {"Extra.Bmp", "extra"}},
     {{"TI59-6.BMP", "old"}}},
};

class Copies : public Apply, public ::testing::WithParamInterface<CopyRow> {};

TEST_P(Copies, ReplaceExactlyTheListedNamesThenClose) {
    fill(skins_ / "blue", GetParam().skin);
    fill(bmps_, GetParam().bmps);
    ASSERT_NO_FATAL_FAILURE(startIn(kBlue));
    const Snapshot before = everything();

    pressOk();

    EXPECT_EQ(everything(),
              withLooks(withBmps(before, GetParam().want), GetParam().replaced, GetParam().bmps));
    EXPECT_FALSE(run_.window().isVisible());
    EXPECT_EQ(run_.window().chooser().chosenSkin(), kBlue);
    EXPECT_TRUE(run_.messages().isEmpty()) << messages();
}

INSTANTIATE_TEST_SUITE_P(Rows, Copies, ::testing::ValuesIn(kCopies),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Apply, CopiesFromTheOpenFolderNotTheHighlightedOne) {
    fill(skins_ / "blue", {{"a.bmp", "blue a"}, {"b.bmp", "blue b"}});
    fill(skins_ / "blue" / "red", {{"a.bmp", "red a"}});  // no b.bmp: a mix would fail
    fill(bmps_, {{"a.bmp", "old a"}});
    ASSERT_NO_FATAL_FAILURE(startIn(kBlue));
    const QModelIndex red = dir()->model()->index(dir()->model()->rowCount() - 1, 0);
    QTest::mouseClick(dir()->viewport(), Qt::LeftButton, {}, dir()->visualRect(red).center());
    ASSERT_EQ(dir()->listIndex(), 0);
    ASSERT_EQ(dir()->entryPath(0), kBlue + "\\red");
    ASSERT_EQ(dir()->path(), kBlue);
    const Snapshot before = everything();

    pressOk();

    EXPECT_EQ(everything(), withLooks(withBmps(before, {{"a.bmp", "blue a"}, {"b.bmp", "blue b"}}),
                                      {{"a.bmp", "old a"}}, {{"a.bmp", "old a"}}));
    EXPECT_EQ(run_.window().chooser().chosenSkin(), kBlue);
    EXPECT_FALSE(run_.window().isVisible());
    EXPECT_TRUE(run_.messages().isEmpty()) << messages();
}

#ifndef _WIN32  // a folder made read-only by a mount
// A read-only skins folder: a question before anything is written, Cancel
// the default; only "Apply without keeping the look" applies, and keeps none.
struct QuestionRow {
    const char* name;
    std::function<void(QMessageBox*)> answer;
    bool applied;
};

std::ostream& operator<<(std::ostream& os, const QuestionRow& r) {
    return os << r.name;
}

class LooksQuestion : public Apply, public ::testing::WithParamInterface<QuestionRow> {};

TEST_P(LooksQuestion, NothingIsWrittenUntilTheUserAnswers) {
    fill(skins_ / "blue", {{"a.bmp", "blue a"}, {"b.bmp", "blue b"}});
    fill(bmps_, {{"a.bmp", "old a"}});
    ASSERT_NO_FATAL_FAILURE(startIn(kBlue));
    ReadOnlyBind readOnly(skins_);
    ASSERT_TRUE(readOnly.readOnly());
    const Snapshot before = everything();

    QString text;
    bool cancelIsDefault = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !text.isEmpty()) return;
        text = box->text();
        // What the files looked like while the question was up.
        EXPECT_EQ(everything(), before);
        cancelIsDefault = box->defaultButton() == box->button(QMessageBox::Cancel) &&
                          box->escapeButton() == box->button(QMessageBox::Cancel);
        GetParam().answer(box);
    });
    poll.start(20);
    pressOk();

    EXPECT_TRUE(text.contains(QString::fromStdString(kSkins))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Read-only"))) << text.toStdString();
    EXPECT_TRUE(cancelIsDefault);
    if (GetParam().applied) {
        EXPECT_EQ(everything(), withBmps(before, {{"a.bmp", "blue a"}, {"b.bmp", "blue b"}}));
        EXPECT_FALSE(run_.window().isVisible());
    } else {
        EXPECT_EQ(everything(), before);
        EXPECT_TRUE(run_.window().isVisible());
    }
    EXPECT_TRUE(run_.messages().isEmpty()) << messages();
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LooksQuestion,
    ::testing::Values(
        QuestionRow{"escape", [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); }, false},
        QuestionRow{"enter", [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Return); }, false},
        QuestionRow{"apply_without",
                    [](QMessageBox* b) {
                        for (QAbstractButton* button : b->buttons()) {
                            if (b->buttonRole(button) == QMessageBox::AcceptRole) button->click();
                        }
                    },
                    true}),
    [](const auto& p) { return std::string(p.param.name); });
#endif

TEST_F(Apply, UnknownBitmapFolderSaysSoAndCopiesNothing) {
    // No settings and no "skins" in the program's path: the bitmap folder stays unknown.
    const fs::path program = run_.host("d:/tools/app");
    fill(program, {{"a.bmp", "a"}, {"ti59-6.bmp", "face"}});
    ASSERT_NO_FATAL_FAILURE(startIn("D:\\tools\\app", program));
    ASSERT_EQ(run_.window().chooser().folders().bitmaps, "");
    const Snapshot before = everything();

    pressOk();

    ASSERT_EQ(run_.messages().size(), 1) << messages();
    EXPECT_TRUE(run_.messages()[0].contains(QStringLiteral("bitmap folder is not known")))
        << messages();
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(run_.window().isVisible());
    EXPECT_TRUE(ok()->isEnabled());
}

TEST_F(Apply, ChoosingTheBitmapFolderItselfChangesNothingAndCloses) {
    fill(bmps_, {{"a.bmp", "a"}, {"ti59-6.bmp", "face"}});
    ASSERT_NO_FATAL_FAILURE(startIn("d:\\calc\\QUVEX\\Bmps"));
    const Snapshot before = everything();

    pressOk();

    EXPECT_EQ(everything(), before);
    EXPECT_FALSE(run_.window().isVisible());
    EXPECT_TRUE(run_.messages().isEmpty()) << messages();
}

#ifndef _WIN32  // a program seen by its command line, as under Wine
// The simulator running from its base folder while OK applies: the apply
// goes ahead and, before the window goes, it says the simulator shows the
// new look once restarted. Nothing is said when no program runs from there.
enum class Running { None, Simulator, Outside };

class WhileTheSimulatorRuns : public Apply, public ::testing::WithParamInterface<Running> {};

TEST_P(WhileTheSimulatorRuns, TheApplySaysItShowsTheNewLookOnceRestarted) {
    // Names of this test's own: a test run beside it has its own D:.
    const std::string exe = "calc-" + std::to_string(::getpid()) + ".exe";
    TempPrefix::writeFile(run_.host("d:/Calc/quvex/" + exe), "MZ");
    TempPrefix::writeFile(run_.host("d:/Calc/" + exe), "MZ");
    fill(skins_ / "blue", {{"a.bmp", "new a"}, {"ti59-6.bmp", "new face"}});
    fill(bmps_, {{"a.bmp", "old a"}, {"ti59-6.bmp", "old face"}});
    std::optional<RunningProgram> other;
    if (GetParam() == Running::Simulator) other.emplace(std::vector{"D:\\Calc\\quvex\\" + exe});
    if (GetParam() == Running::Outside) other.emplace(std::vector{"D:\\Calc\\" + exe});
    ASSERT_NO_FATAL_FAILURE(startIn(kBlue));

    pressOk();

    EXPECT_EQ(TempPrefix::readFile(bmps_ / "a.bmp"), contents("a.bmp", "new a"));
    EXPECT_FALSE(run_.window().isVisible());
    if (GetParam() == Running::Simulator) {
        ASSERT_EQ(run_.messages().size(), 1) << messages();
        EXPECT_EQ(run_.messages()[0].toStdString(),
                  "The skin was applied. The simulator is running: it shows the new look once "
                  "it is restarted.");
    } else {
        EXPECT_TRUE(run_.messages().isEmpty()) << messages();
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, WhileTheSimulatorRuns,
                         ::testing::Values(Running::None, Running::Simulator, Running::Outside),
                         [](const auto& p) {
                             switch (p.param) {
                                 case Running::None:
                                     return std::string("none");
                                 case Running::Simulator:
                                     return std::string("simulator");
                                 case Running::Outside:
                                     return std::string("outside_its_folder");
                             }
                             return std::string();
                         });
#endif

// Failures: five 64 KiB bitmaps in blue, older small ones under the same
// names in the bitmap folder, plus a file nobody may touch.
const std::vector<std::string> kNames = {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"};
constexpr std::size_t kFileBytes = 64 * 1024;

std::string newBytes(std::size_t i) {
    return taggedBmp(std::string(kFileBytes, static_cast<char>('A' + i)));
}

void fillFive(const fs::path& skin, const fs::path& bmps) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        TempPrefix::writeFile(skin / kNames[i], newBytes(i));
        TempPrefix::writeFile(bmps / kNames[i], "old " + kNames[i]);
    }
    TempPrefix::writeFile(bmps / "keep.txt", "keep");
}

enum class Fault {
    ReadOnlyTarget,  // real: mode 0444 is refused even for root
    FolderGone,      // real at the first file; later ones by the seam (ENOENT on create)
    SourceGone,      // real: removed after the folder was listed
    DiskFull,        // real on a small tmpfs; by the seam when it cannot be mounted
    InUse,           // by the seam: another program holds the file (as Windows may)
};

const char* faultName(Fault f) {
    switch (f) {
        case Fault::ReadOnlyTarget:
            return "ReadOnlyTarget";
        case Fault::FolderGone:
            return "FolderGone";
        case Fault::SourceGone:
            return "SourceGone";
        case Fault::DiskFull:
            return "DiskFull";
        case Fault::InUse:
            return "InUse";
    }
    return "?";
}

class Failures : public Apply, public ::testing::WithParamInterface<std::tuple<Fault, int>> {
  protected:
    std::optional<TmpfsMount> tmpfs_;  // unmounted before run_ removes the folder
    std::optional<ScopedFault> seam_;
};

TEST_P(Failures, LeaveTheBitmapFolderAsItWasAndTheWindowOpen) {
    const auto [fault, pos] = GetParam();
    const std::string& name = kNames[static_cast<std::size_t>(pos)];
    if (fault == Fault::DiskFull) {
        // The old files take a page each; the pos-th 64 KiB copy no longer fits.
        TempPrefix::makeFolder(bmps_);
        tmpfs_.emplace(bmps_,
                       6 * 4096 + static_cast<std::size_t>(pos) * kFileBytes + kFileBytes / 2);
        RecordProperty("disk_full_by", tmpfs_->mounted() ? "tmpfs" : "seam");
    }
    fillFive(skins_ / "blue", bmps_);
    ASSERT_NO_FATAL_FAILURE(startIn(kBlue));
    switch (fault) {
        case Fault::ReadOnlyTarget:
            fs::permissions(bmps_ / name,
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            break;
        case Fault::FolderGone:
            if (pos == 0) {
                fs::remove_all(bmps_);
            } else {
                seam_.emplace(Operation::OpenWrite, kBmps + "\\" + name, ENOENT);
            }
            break;
        case Fault::SourceGone:
            fs::remove(skins_ / "blue" / name);
            break;
        case Fault::DiskFull:
            if (!tmpfs_->mounted()) seam_.emplace(Operation::Write, kBmps + "\\" + name, ENOSPC);
            break;
        case Fault::InUse:
            seam_.emplace(Operation::OpenWrite, kBmps + "\\" + name, EBUSY);
            break;
    }
    const Snapshot before = everything();

    pressOk();
    seam_.reset();

    EXPECT_EQ(everything(), before);  // no temporary file left either
    EXPECT_TRUE(run_.window().isVisible());
    EXPECT_TRUE(ok()->isEnabled());
    ASSERT_EQ(run_.messages().size(), 1) << messages();
    std::set<std::string> named;
    for (const std::string& other : kNames) {
        if (run_.messages()[0].contains(QString::fromStdString(other))) named.insert(other);
    }
    ASSERT_EQ(named.size(), 1u) << messages();
    // Files are staged two at once here: a full medium may stop whichever
    // file is being written then.
    std::set<std::string> meant{name};
    if (fault == Fault::DiskFull && tmpfs_->mounted()) meant.insert(kNames.begin(), kNames.end());
    EXPECT_TRUE(meant.contains(*named.begin())) << messages();
    if (fault == Fault::InUse) {
        EXPECT_EQ(run_.messages()[0].toStdString(),
                  "The skin was not applied; the simulator's bitmaps are unchanged.\n" + kBmps +
                      "\\" + name +
                      " is in use by another program: close it, then apply the skin again.");
    }
}

INSTANTIATE_TEST_SUITE_P(FirstMiddleLast, Failures,
                         ::testing::Combine(::testing::Values(Fault::ReadOnlyTarget,
                                                              Fault::FolderGone, Fault::SourceGone,
                                                              Fault::DiskFull, Fault::InUse),
                                            ::testing::Values(0, 2, 4)),
                         [](const auto& p) {
                             return std::string(faultName(std::get<0>(p.param))) + "_at_" +
                                    std::to_string(std::get<1>(p.param));
                         });

TEST_F(Apply, OkWorksAgainOnceTheCauseOfAFailureIsGone) {
    fillFive(skins_ / "blue", bmps_);
    ASSERT_NO_FATAL_FAILURE(startIn(kBlue));
    fs::permissions(bmps_ / "c.bmp",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    pressOk();
    ASSERT_EQ(run_.messages().size(), 1);
    ASSERT_TRUE(run_.window().isVisible());

    fs::permissions(bmps_ / "c.bmp", fs::perms::owner_read | fs::perms::owner_write |
                                         fs::perms::group_read | fs::perms::others_read);
    pressOk();

    EXPECT_FALSE(run_.window().isVisible());
    EXPECT_EQ(run_.messages().size(), 1);
    for (std::size_t i = 0; i < kNames.size(); ++i)
        EXPECT_EQ(TempPrefix::readFile(bmps_ / kNames[i]), newBytes(i)) << kNames[i];
    EXPECT_EQ(TempPrefix::readFile(bmps_ / "keep.txt"), "keep");
}

// A file under the journal's name that this program did not write: OK says
// which file to remove and changes nothing; once it is gone OK applies.
TEST_F(Apply, AJournalItCannotUseIsNamedWithWhatToDo) {
    fillFive(skins_ / "blue", bmps_);
    const fs::path journal = TempPrefix::writeFile(bmps_ / ".~qs-apply-journal.tmp", "not ours");
    ASSERT_NO_FATAL_FAILURE(startIn(kBlue));
    const Snapshot before = everything();

    pressOk();

    ASSERT_EQ(run_.messages().size(), 1) << messages();
    EXPECT_TRUE(run_.messages()[0].contains(
        QString::fromStdString("Remove " + kBmps + "\\.~qs-apply-journal.tmp")))
        << messages();
    EXPECT_EQ(everything(), before);
    ASSERT_TRUE(run_.window().isVisible());

    fs::remove(journal);
    pressOk();
    EXPECT_FALSE(run_.window().isVisible());
    for (std::size_t i = 0; i < kNames.size(); ++i)
        EXPECT_EQ(TempPrefix::readFile(bmps_ / kNames[i]), newBytes(i)) << kNames[i];
}

// As a killed apply leaves the folder once a bitmap went aside, its journal
// damaged since: the one copy of that bitmap lies in the work folder, so
// the message must neither call the bitmaps unchanged nor have the journal
// removed, and must say where the bitmap is.
TEST_F(Apply, AJournalItCannotUseAfterFilesMovedSaysWhereTheyAre) {
    fillFive(skins_ / "blue", bmps_);
    const fs::path work = TempPrefix::makeFolder(bmps_ / ".~qs-work-7-0.tmp");
    fs::rename(bmps_ / kNames[0], work / "k0");
    TempPrefix::writeFile(bmps_ / ".~qs-apply-journal.tmp", "damaged");
    ASSERT_NO_FATAL_FAILURE(startIn(kBlue));
    const Snapshot before = everything();

    pressOk();

    ASSERT_EQ(run_.messages().size(), 1) << messages();
    const QString& said = run_.messages()[0];
    EXPECT_FALSE(said.contains("unchanged")) << messages();
    EXPECT_FALSE(said.contains("Remove " + QString::fromStdString(kBmps))) << messages();
    EXPECT_TRUE(said.contains(QString::fromStdString(kBmps + "\\.~qs-work-7-0.tmp"))) << messages();
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(run_.window().isVisible());
}

// As a killed apply leaves the folder once a.bmp went aside, whose
// recovery then fails for a reason of the host's: a.bmp is still in the
// work folder, so the message must not call the bitmaps unchanged, and
// must say where a.bmp is. Once the cause passes, OK recovers and applies.
TEST_F(Apply, ARecoveryThatFailsOnceFilesMovedNeverCallsTheBitmapsUnchanged) {
    fillFive(skins_ / "blue", bmps_);
    const fs::path work = TempPrefix::makeFolder(bmps_ / ".~qs-work-7-0.tmp");
    fs::rename(bmps_ / kNames[0], work / "k0");
    const fs::path stage = TempPrefix::writeFile(work / "s0", newBytes(0));
    // The stage's identity as the program takes it, on either system.
    platform::host::FileInfo st;
    ASSERT_EQ(platform::host::statusOf(stage, platform::host::Links::Keep, st), 0);
    const std::string placed = "placed/s0/" + std::to_string(st.id.device) + "/" +
                               std::to_string(st.id.inode) + "/" + std::to_string(st.size);
    using namespace std::string_literals;
    const std::string journal =
        "quvex-skins apply journal 3\0work/.~qs-work-7-0.tmp\0file/a.bmp/s0/k0/bitmaps\0"s +
        placed + "\0end\0"s;
    TempPrefix::writeFile(bmps_ / ".~qs-apply-journal.tmp", journal);
    Snapshot before;
    {
        // Every rename back fails: the start's recovery, then OK's.
        const ScopedFault seam(Operation::Rename, 1, EIO);
        platform::faults::failAlways(Operation::Rename, EIO);
        ASSERT_NO_FATAL_FAILURE(startIn(kBlue));
        before = everything();
        pressOk();
    }

    ASSERT_EQ(run_.messages().size(), 1) << messages();
    const QString& said = run_.messages()[0];
    EXPECT_FALSE(said.contains("unchanged")) << messages();
    EXPECT_TRUE(said.contains(QString::fromStdString(kBmps + "\\.~qs-work-7-0.tmp"))) << messages();
    EXPECT_EQ(everything(), before);
    ASSERT_TRUE(run_.window().isVisible());

    pressOk();
    EXPECT_FALSE(run_.window().isVisible()) << messages();
    for (std::size_t i = 0; i < kNames.size(); ++i)
        EXPECT_EQ(TempPrefix::readFile(bmps_ / kNames[i]), newBytes(i)) << kNames[i];
}

// An apply that fails once the replaced bitmaps went aside, and whose own
// undo then fails too: the bitmap folder is not as it was, so the message
// must not call it unchanged, and must name where the old bitmaps lie (they
// are all there). The next OK puts them back and applies.
TEST_F(Apply, AnUndoThatFailsOnceFilesMovedNeverCallsTheBitmapsUnchanged) {
    fillFive(skins_ / "blue", bmps_);
    ASSERT_NO_FATAL_FAILURE(startIn(kBlue));
    {
        // Every move into place and back fails; the asides before them work.
        platform::faults::failAlways(Operation::Rename, EIO);
        pressOk();
        platform::faults::reset();
    }

    ASSERT_EQ(run_.messages().size(), 1) << messages();
    const std::string said = run_.messages()[0].toStdString();
    EXPECT_EQ(said.find("unchanged"), std::string::npos) << said;
    EXPECT_NE(said.find("may not all be in place"), std::string::npos) << said;
    const std::size_t in = said.find(" are in "), under = said.find(", under hidden names");
    ASSERT_TRUE(in != std::string::npos && under != std::string::npos) << said;
    const std::string aside = said.substr(in + 8, under - in - 8);
    ASSERT_EQ(aside.rfind(kSkins + "\\", 0), 0u) << aside;
    std::string asHost = aside;
    std::replace(asHost.begin(), asHost.end(), '\\', '/');
    std::set<std::string> old;
    for (const auto& e : fs::directory_iterator(run_.host(asHost)))
        old.insert(TempPrefix::readFile(e.path()));
    std::set<std::string> want;
    for (const std::string& name : kNames) want.insert("old " + name);
    EXPECT_EQ(old, want) << aside;
    ASSERT_TRUE(run_.window().isVisible());

    pressOk();
    EXPECT_FALSE(run_.window().isVisible()) << messages();
    for (std::size_t i = 0; i < kNames.size(); ++i)
        EXPECT_EQ(TempPrefix::readFile(bmps_ / kNames[i]), newBytes(i)) << kNames[i];
}

}  // namespace
}  // namespace qs_test
