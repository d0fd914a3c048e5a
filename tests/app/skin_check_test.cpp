// The check before OK in the real window: the status line under the folder
// list, OK refused on a broken bitmap before anything is written, one
// question on bitmaps that differ, and a partial skin applied with a word.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "controls/dir_list.h"
#include "controls/push_button.h"
#include "controls/status_line.h"
#include "tests/app/window_fixture.h"

namespace qs_test {
namespace {

// The skins folder as the program spells it; skins_ is the same folder as a path on the host.
const std::string kSkins = "D:\\Calc\\quvex\\skins";

// The bitmap folder: a face, two keys and a register; the skins beside it.
class CheckedApply : public ::testing::Test {
  protected:
    CheckedApply()
        : skins_(run_.host("d:/Calc/quvex/skins")), bmps_(run_.host("d:/Calc/quvex/bmps")) {
        // These sizes are what every skin below is measured against. The skins use other colours,
        // so a replaced file also differs in its bytes.
        TempPrefix::writeBmp(bmps_ / "ti59-6.bmp", 20, 40, 0x112233);
        TempPrefix::writeBmp(bmps_ / "keys.bmp", 72, 72, 0x223344);
        TempPrefix::writeBmp(bmps_ / "sqrt.bmp", 8, 8, 0x334455);
        TempPrefix::writeBmp(bmps_ / "memory.bmp", 8, 8, 0x445566);

        // One good bitmap and two bad ones: ti59-6.bmp matches in size and must not be named in
        // the refusal.
        const fs::path broken = TempPrefix::makeFolder(skins_ / "broken");
        TempPrefix::writeBmp(broken / "ti59-6.bmp", 20, 40, 0xFFFFFF);
        // Half of a proper bitmap still has its header, so it fails for missing pixel data, while
        // the empty sqrt.bmp fails for being too short. The two give different messages.
        Bytes cut = TempPrefix::bmpBytes(72, 72, 0);
        cut.resize(cut.size() / 2);
        TempPrefix::writeFile(broken / "keys.bmp", cut);
        TempPrefix::writeFile(broken / "sqrt.bmp", std::string_view());

        // All four files decode and replace one of the same name, but only keys.bmp and sqrt.bmp
        // have another size. A difference of one pixel in height is enough.
        const fs::path differs = TempPrefix::makeFolder(skins_ / "differs");
        TempPrefix::writeBmp(differs / "ti59-6.bmp", 20, 40, 0xFFFFFF);
        TempPrefix::writeBmp(differs / "keys.bmp", 64, 64, 0xFFFFFF);
        TempPrefix::writeBmp(differs / "sqrt.bmp", 8, 9, 0xFFFFFF);
        TempPrefix::writeBmp(differs / "memory.bmp", 8, 8, 0xFFFFFF);

        // keys.bmp replaces a bitmap of the same size, extra.bmp is new, and the other three of
        // the bitmap folder have no counterpart here.
        const fs::path partial = TempPrefix::makeFolder(skins_ / "partial");
        TempPrefix::writeBmp(partial / "keys.bmp", 72, 72, 0xFFFFFF);
        TempPrefix::writeBmp(partial / "extra.bmp", 5, 5, 0xFFFFFF);

        // A look the apply kept, damaged since: checked like any skin.
        const fs::path previous = TempPrefix::makeFolder(skins_ / "(previous look)");
        TempPrefix::writeFile(previous / "keys.bmp", std::string_view("BM"));
    }

    // Starts the program and opens the given skin in the folder list, which also fills the status
    // line. Its ASSERTs only leave this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void startIn(const std::string& skin) {
        run_.start(skins_, TempPrefix::makeFolder(run_.host("c:/work")));
        ASSERT_TRUE(dir()->setPath(kSkins + "\\" + skin).ok()) << skin;
        run_.window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&run_.window()));
        // OK is enabled even for a broken skin: the refusal comes when it is pressed.
        ASSERT_TRUE(ok()->isEnabled());
    }

    // Presses OK; `answer` is given to the question if one comes, and its
    // text kept.
    QString pressOk(const std::function<void(QMessageBox*)>& answer = {}) {
        // A modal question keeps the click below from returning until it is closed, so a timer
        // started beforehand finds the box and answers it from inside its event loop. The result
        // stays empty if no question came.
        QString asked;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Once the text is kept, later ticks leave the box alone, so it is not answered twice
            // while it closes.
            if (box == nullptr || !asked.isEmpty()) return;
            asked = box->text();
            // Nothing written while the question waits.
            EXPECT_EQ(everything(), before_);
            // Read before the answer is given, while the box is still open. Cancel has to be the
            // button for both Enter and Escape.
            cancelIsDefault_ = box->defaultButton() == box->button(QMessageBox::Cancel) &&
                               box->escapeButton() == box->button(QMessageBox::Cancel);
            // Without an answer the box is dismissed, so that the click can return and the test
            // can report the question.
            if (answer) {
                answer(box);
            } else {
                box->reject();
            }
        });
        poll.start(20);
        // Taken before the click, as the timer compares with it while the question waits and the
        // tests compare with it afterwards.
        before_ = everything();
        QTest::mouseClick(ok(), Qt::LeftButton);
        return asked;
    }

    // Covers the whole folder tree of the run, so a stray file written outside the bitmap folder
    // is noticed too.
    Snapshot everything() { return TempPrefix::snapshot(run_.prefix().dir()); }
    controls::DirList* dir() { return run_.control<controls::DirList>("Dir1"); }
    controls::PushButton* ok() { return run_.control<controls::PushButton>("Command1"); }
    controls::StatusLine* status() { return run_.control<controls::StatusLine>("CheckStatus"); }
    std::string messages() const { return run_.messages().join('\n').toStdString(); }

    // Must stay declared before the paths: members are initialised in this order, and the
    // constructor gets both paths from run_.
    WindowRun run_;
    fs::path skins_, bmps_;
    Snapshot before_;
    // Stays false when no question comes, so expecting true also proves that one was asked.
    bool cancelIsDefault_ = false;
};

struct StatusRow {
    const char* skin;
    const char* line;
    std::vector<const char*> details;  // lines of the full text
};

std::ostream& operator<<(std::ostream& os, const StatusRow& r) {
    return os << r.skin;
}

class Status : public CheckedApply, public ::testing::WithParamInterface<StatusRow> {};

// OK is not pressed here: everything checked is what opening the folder alone has put in the
// status line.
TEST_P(Status, SaysWhatOkWillDo) {
    ASSERT_NO_FATAL_FAILURE(startIn(GetParam().skin));
    controls::StatusLine* line = status();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->line().toStdString(), GetParam().line);
    // The tooltip holds the full text, beginning with the very line that is shown.
    const QString full = line->toolTip();
    EXPECT_TRUE(full.startsWith(line->line())) << full.toStdString();
    for (const char* detail : GetParam().details) {
        // The text is split so that a detail has to match a whole line; being part of a longer one
        // does not count.
        EXPECT_TRUE(full.split(QLatin1Char('\n')).contains(QString::fromUtf8(detail)))
            << detail << " not in:\n"
            << full.toStdString();
    }
    // A screen reader gets the same two texts, the short line as the name and the full one as the
    // description.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(line);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), line->line());
    EXPECT_EQ(a->text(QAccessible::Description), full);

    // One line inside the window, over no other control.
    const QRect at = line->geometry();
    EXPECT_TRUE(run_.window().rect().contains(at));
    EXPECT_LE(line->fontMetrics().height(), at.height());
    // Only direct children are compared, because their geometry is in the same coordinates as the
    // line's. Hidden controls cover nothing and are skipped.
    for (QWidget* other : run_.window().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other == line || !other->isVisible()) continue;
        EXPECT_FALSE(other->geometry().intersects(at)) << other->objectName().toStdString();
    }
}

// The counts follow from the fixture's files. For partial, keys.bmp replaces one and extra.bmp is
// added, which leaves three of the four current bitmaps. For differs, all four are replaced.
INSTANTIATE_TEST_SUITE_P(
    Skins, Status,
    ::testing::Values(StatusRow{"broken",
                                "OK is refused: keys.bmp and sqrt.bmp do not decode as bitmaps",
                                {"keys.bmp: the pixel data is cut short",
                                 "sqrt.bmp: too short for a bitmap"}},
                      StatusRow{"differs",
                                "Replaces 4 bitmaps; keys.bmp and sqrt.bmp differ in size.",
                                {"keys.bmp: 64 × 64, 24-bit, replacing 72 × 72, 24-bit",
                                 "sqrt.bmp: 8 × 9, 24-bit, replacing 8 × 8, 24-bit"}},
                      StatusRow{"partial",
                                "Replaces 1 bitmap, adds 1. Keeps 3 bitmaps of the current look.",
                                {"Added: extra.bmp",
                                 "Kept from the current look: memory.bmp, sqrt.bmp, "
                                 "ti59-6.bmp"}},
                      StatusRow{"(previous look)",
                                "OK is refused: keys.bmp does not decode as a bitmap",
                                {"keys.bmp: too short for a bitmap"}}),
    [](const auto& p) {
        // GoogleTest does not take brackets or spaces in a test's name, so "(previous look)"
        // becomes previouslook.
        std::string n = p.param.skin;
        std::erase_if(n, [](char c) { return c == '(' || c == ')' || c == ' '; });
        return n;
    });

class BrokenSkin : public CheckedApply, public ::testing::WithParamInterface<const char*> {};

TEST_P(BrokenSkin, IsRefusedBeforeAnythingIsWritten) {
    const std::string_view skin = GetParam();
    ASSERT_NO_FATAL_FAILURE(startIn(std::string(skin)));
    // pressOk also takes the snapshot that the next line compares with, so it has to come first.
    EXPECT_TRUE(pressOk().isEmpty()) << "a question before the refusal";
    EXPECT_EQ(everything(), before_);
    EXPECT_TRUE(run_.window().isVisible());
    // All the bad files share one message. This is an ASSERT because the first message is read
    // next.
    ASSERT_EQ(run_.messages().size(), 1) << messages();
    const std::string said = run_.messages()[0].toStdString();
    if (skin == "broken") {
        EXPECT_NE(said.find("keys.bmp: the pixel data is cut short"), std::string::npos) << said;
        EXPECT_NE(said.find("sqrt.bmp: too short for a bitmap"), std::string::npos) << said;
    } else {
        EXPECT_NE(said.find("keys.bmp: too short for a bitmap"), std::string::npos) << said;
    }
    // The face is sound in the one skin and absent from the other, so neither refusal may name it.
    EXPECT_EQ(said.find("ti59-6.bmp"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Skins, BrokenSkin, ::testing::Values("broken", "(previous look)"),
                         [](const auto& p) {
                             return std::string(p.param) == "broken" ? "broken" : "previous_look";
                         });

struct AnswerRow {
    const char* name;
    std::function<void(QMessageBox*)> answer;
    // True when the answer lets the apply go on, after which the window closes.
    bool applied;
};

std::ostream& operator<<(std::ostream& os, const AnswerRow& r) {
    return os << r.name;
}

class DiffersQuestion : public CheckedApply, public ::testing::WithParamInterface<AnswerRow> {};

TEST_P(DiffersQuestion, AsksOnceAndDoesWhatTheAnswerSays) {
    ASSERT_NO_FATAL_FAILURE(startIn("differs"));
    const QString asked = pressOk(GetParam().answer);

    // Each file that differs has a line of its own, with the size in the skin first and the
    // current one second.
    const QStringList lines = asked.split(QLatin1Char('\n'));
    EXPECT_TRUE(
        lines.contains(QStringLiteral("keys.bmp: 64 × 64, 24-bit in this skin, 72 × 72, "
                                      "24-bit now")))
        << asked.toStdString();
    EXPECT_TRUE(
        lines.contains(QStringLiteral("sqrt.bmp: 8 × 9, 24-bit in this skin, 8 × 8, "
                                      "24-bit now")))
        << asked.toStdString();
    // memory.bmp is replaced as well, but at 8 × 8 in both places there is nothing to ask about.
    EXPECT_FALSE(asked.contains(QStringLiteral("memory.bmp"))) << asked.toStdString();
    EXPECT_TRUE(cancelIsDefault_);
    EXPECT_TRUE(run_.messages().isEmpty()) << messages();
    if (GetParam().applied) {
        // An apply that went through closes the window and leaves the skin's file in the bitmap
        // folder byte for byte.
        EXPECT_FALSE(run_.window().isVisible());
        EXPECT_EQ(TempPrefix::readFile(bmps_ / "keys.bmp"),
                  TempPrefix::readFile(skins_ / "differs/keys.bmp"));
    } else {
        // After a cancel nothing has changed on disk, and the window stays open for another
        // choice.
        EXPECT_EQ(everything(), before_);
        EXPECT_TRUE(run_.window().isVisible());
    }
}

// Escape and Enter must both end in Cancel; only a deliberate click on the other button applies
// the skin.
INSTANTIATE_TEST_SUITE_P(
    Answers, DiffersQuestion,
    ::testing::Values(
        AnswerRow{"escape", [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); }, false},
        AnswerRow{"enter", [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Return); }, false},
        AnswerRow{"apply_anyway",
                  [](QMessageBox* b) {
                      // The button is found by its caption, with the & of its shortcut, so this
                      // text has to match the program's exactly.
                      for (QAbstractButton* button : b->buttons()) {
                          if (button->text() == QStringLiteral("&Apply anyway")) button->click();
                      }
                  },
                  true}),
    [](const auto& p) { return std::string(p.param.name); });

// Keeps and adds are said, never asked.
TEST_F(CheckedApply, APartialSkinAppliesWithoutAQuestion) {
    ASSERT_NO_FATAL_FAILURE(startIn("partial"));
    EXPECT_TRUE(pressOk().isEmpty());
    EXPECT_FALSE(run_.window().isVisible());
    EXPECT_TRUE(run_.messages().isEmpty()) << messages();
    EXPECT_EQ(TempPrefix::readFile(bmps_ / "keys.bmp"),
              TempPrefix::readFile(skins_ / "partial/keys.bmp"));
    // One file added and one kept: the skin has no memory.bmp, and the apply must not remove the
    // one already there.
    EXPECT_TRUE(fs::exists(bmps_ / "extra.bmp"));
    EXPECT_TRUE(fs::exists(bmps_ / "memory.bmp"));
}

// The files are checked again at OK: one broken since the folder was
// opened is refused, and the status line says so.
TEST_F(CheckedApply, OkChecksTheFilesAsTheyAreNow) {
    ASSERT_NO_FATAL_FAILURE(startIn("partial"));
    // Damaged after the folder was opened but before pressOk takes its snapshot, so the comparison
    // below sees only what the program itself writes.
    TempPrefix::writeFile(skins_ / "partial/extra.bmp", std::string_view("BM"));
    pressOk();
    EXPECT_EQ(everything(), before_);
    ASSERT_EQ(run_.messages().size(), 1) << messages();
    EXPECT_TRUE(run_.messages()[0].contains(QStringLiteral("extra.bmp: too short")));
    // When the folder was opened this line announced one bitmap replaced and one added; pressing
    // OK has to bring it up to date.
    EXPECT_EQ(status()->line(),
              QStringLiteral("OK is refused: extra.bmp does not decode as a bitmap"));
}

}  // namespace
}  // namespace qs_test
