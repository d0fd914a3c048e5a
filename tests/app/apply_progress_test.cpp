// OK with the apply held at a step on its worker: the window's thread keeps
// going, the progress dialog shows over the window, and Cancel, Esc, the
// dialog's close box or the window's own undo the apply before its commit
// mark; from the mark on, Cancel is disabled and the apply finishes.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "app/job_progress.h"
#include "controls/dir_list.h"
#include "controls/push_button.h"
#include "platform/base/faults.h"
#include "tests/app/stop_job.h"
#include "tests/app/window_fixture.h"

namespace qs_test {
namespace {

using platform::faults::Step;

// Holds the apply's worker at the first time `step` is reached until opened.
struct Gate {
    static inline Step step = Step::Lock;
    static inline std::atomic<bool> reached{false}, open{false};
    static inline std::atomic<int> times{0};  // applies that took the lock
    static void hook(Step done) {
        if (done == Step::Lock) ++times;
        if (done != step || reached.exchange(true)) return;
        while (!open) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

using qs_test::Stop;

struct StopRow {
    const char* name;
    Step step;
    Stop how;
    bool undone;
};

std::ostream& operator<<(std::ostream& os, const StopRow& r) {
    return os << r.name;
}

const StopRow kStopRows[] = {
    {"cancel_while_staging", Step::Stage, Stop::CancelButton, true},
    {"escape_while_staging", Step::Stage, Stop::Escape, true},
    {"escape_on_the_window_while_staging", Step::Stage, Stop::EscapeOnWindow, true},
    {"dialog_close_box_while_placing", Step::Place, Stop::DialogCloseBox, true},
    {"window_close_box_once_durable", Step::Durable, Stop::WindowCloseBox, true},
    {"cancel_after_the_commit_mark", Step::Commit, Stop::CancelButton, false},
    {"window_close_box_after_the_commit_mark", Step::Commit, Stop::WindowCloseBox, false},
};

class ApplyProgress : public ::testing::TestWithParam<StopRow> {
  protected:
    ApplyProgress()
        : skin_(run_.host("d:/Calc/quvex/skins/blue")), bmps_(run_.host("d:/Calc/quvex/bmps")) {
        for (int i = 0; i < 5; ++i) {
            const std::string name = std::string(1, char('a' + i)) + ".bmp";
            TempPrefix::writeFile(skin_ / name, taggedBmp(std::string(40000, char('A' + i))));
            if (i % 2 == 0) TempPrefix::writeFile(bmps_ / name, "old " + name);
        }
        TempPrefix::writeFile(bmps_ / "keep.txt", "keep");
        Gate::reached = false;
        Gate::open = false;
        Gate::times = 0;
    }
    ~ApplyProgress() override {
        Gate::open = true;
        platform::faults::setStepHook(nullptr);
    }

    app::JobProgressDialog* dialog() { return run_.window().findChild<app::JobProgressDialog*>(); }
    QPushButton* cancelButton() { return dialog()->findChild<QPushButton*>("CancelJob"); }

    // Runs inside the apply's wait: checks the dialog, stops the apply as the
    // row says and lets the worker go on.
    void whileHeld(const StopRow& row) {
        // Before the dialog shows: a second OK, by mouse and by key, and a
        // folder opened must not reach the window while the apply runs.
        auto* ok = run_.control<controls::PushButton>("Command1");
        auto* dir = run_.control<controls::DirList>("Dir1");
        ASSERT_EQ(dialog() == nullptr || !dialog()->isVisible(), true);
        QTest::mouseClick(ok, Qt::LeftButton);
        QTest::keyClick(&run_.window(), Qt::Key_O, Qt::AltModifier);
        QTest::keyClick(dir, Qt::Key_Up);
        QTest::keyClick(dir, Qt::Key_Return);
        EXPECT_EQ(dir->path(), "D:\\Calc\\quvex\\skins\\blue");
        ASSERT_TRUE(QTest::qWaitFor([&] { return Gate::reached.load(); }, 10000));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return dialog() != nullptr && dialog()->isVisible(); }, 5000));
        app::JobProgressDialog* d = dialog();
        EXPECT_EQ(d->windowModality(), Qt::WindowModal);
        EXPECT_EQ(d->parentWidget(), &run_.window());
        EXPECT_EQ(d->accessibleName(), QStringLiteral("Applying blue"));
        auto* bar = d->findChild<QProgressBar*>();
        ASSERT_NE(bar, nullptr);
        QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(bar);
        ASSERT_NE(a11y, nullptr);
        EXPECT_EQ(a11y->role(), QAccessible::ProgressBar);
        ASSERT_NE(a11y->valueInterface(), nullptr);
        // Cancel is offered exactly up to the commit mark.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return cancelButton()->isEnabled() == row.undone; }, 2000));
        qs_test::stopJob(row.how, d, cancelButton(), run_.window());
        // The dialog stays up, saying so (on its next refresh), until the
        // worker has undone its work.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return d->labelText().startsWith(QStringLiteral("Cancelling")) == row.undone; },
            1000))
            << d->labelText().toStdString();
        EXPECT_FALSE(cancelButton()->isEnabled());
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(run_.window().isVisible());
        Gate::open = true;
    }

    WindowRun run_;
    fs::path skin_, bmps_;
};

TEST_P(ApplyProgress, StopsAndUndoesBeforeTheMarkOnly) {
    const StopRow& row = GetParam();
    run_.start(run_.host("d:/Calc/quvex/skins"), TempPrefix::makeFolder(run_.host("c:/work")));
    auto* dir = run_.control<controls::DirList>("Dir1");
    ASSERT_TRUE(dir->setPath("D:\\Calc\\quvex\\skins\\blue").ok());
    run_.window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&run_.window()));
    const Snapshot before = TempPrefix::snapshot(run_.prefix().dir());
    Snapshot after = TempPrefix::snapshot(bmps_);
    for (const auto& [name, bytes] : TempPrefix::snapshot(skin_)) after[name] = bytes;
    Gate::step = row.step;
    platform::faults::setStepHook(&Gate::hook);

    QTimer::singleShot(0, &run_.window(), [&] { whileHeld(row); });
    QTest::mouseClick(run_.control<controls::PushButton>("Command1"), Qt::LeftButton);

    ASSERT_TRUE(Gate::open) << "the apply ended before it was held";
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(Gate::times.load(), 1) << "OK started a second apply under the first";
    EXPECT_TRUE(run_.messages().isEmpty()) << run_.messages().join('\n').toStdString();
    if (row.undone) {
        EXPECT_EQ(TempPrefix::snapshot(run_.prefix().dir()), before);
        EXPECT_TRUE(run_.window().isVisible());
    } else {
        EXPECT_EQ(TempPrefix::snapshot(bmps_), after);
        EXPECT_FALSE(run_.window().isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ApplyProgress, ::testing::ValuesIn(kStopRows),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace qs_test
