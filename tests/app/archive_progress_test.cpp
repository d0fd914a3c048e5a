// Archives dropped with the adding held at a step on its worker: the window's
// thread keeps going, one progress dialog shows for all of them, a second
// drop is not taken, and Cancel, Esc, the dialog's close box or the window's
// own undo everything before the first skin moves into place; from then on
// Cancel is disabled and the adding finishes.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>

#include "app/job_progress.h"
#include "platform/base/faults.h"
#include "tests/app/drop_files.h"
#include "tests/app/shown_window.h"
#include "tests/app/step_gate.h"
#include "tests/app/stop_job.h"
#include "tests/support/zip_builder.h"

namespace qs_test {
namespace {

using qs_test::Stop;

struct StopRow {
    const char* name;
    int archives;  // red.zip, then blue.zip
    platform::faults::Step step;
    int nth;
    Stop how;
    bool undone;
};

std::ostream& operator<<(std::ostream& os, const StopRow& r) {
    return os << r.name;
}

const StopRow kStopRows[] = {
    {"cancel_once_the_one_is_unpacked", 1, platform::faults::Step::Unpacked, 1, Stop::CancelButton,
     true},
    {"cancel_once_the_first_of_two_is_unpacked", 2, platform::faults::Step::Unpacked, 1,
     Stop::CancelButton, true},
    {"escape_once_both_are_unpacked", 2, platform::faults::Step::Unpacked, 2, Stop::Escape, true},
    {"escape_on_the_window_once_the_first_is_unpacked", 2, platform::faults::Step::Unpacked, 1,
     Stop::EscapeOnWindow, true},
    {"dialog_close_box_once_both_are_unpacked", 2, platform::faults::Step::Unpacked, 2,
     Stop::DialogCloseBox, true},
    {"window_close_box_once_the_first_is_unpacked", 2, platform::faults::Step::Unpacked, 1,
     Stop::WindowCloseBox, true},
    {"cancel_after_the_first_skin_moved", 2, platform::faults::Step::Moved, 1, Stop::CancelButton,
     false},
    {"window_close_box_after_the_first_skin_moved", 2, platform::faults::Step::Moved, 1,
     Stop::WindowCloseBox, false},
};

class ArchiveProgress : public Shown, public ::testing::WithParamInterface<StopRow> {
  protected:
    void SetUp() override {
        Shown::SetUp();
        downloads_ = TempPrefix::makeFolder(run_.host("c:/downloads"));
        writeZip(downloads_ / "red.zip", "red", 'r');
        writeZip(downloads_ / "blue.zip", "Blue Sky", 'b');
        writeZip(downloads_ / "late.zip", "late", 'l');
    }
    void TearDown() override { StepGate::release(); }

    // A skin of 5 bitmaps of 40 kB in a folder of the archive.
    static void writeZip(const fs::path& zip, const std::string& folder, char fill) {
        testzip::ZipBuilder builder(zip);
        for (int i = 0; i < 5; ++i)
            builder.file(folder + "/" + std::to_string(i) + ".bmp", std::string(40000, fill));
        builder.close();
    }

    app::JobProgressDialog* dialog() { return window().findChild<app::JobProgressDialog*>(); }
    QPushButton* cancelButton() { return dialog()->findChild<QPushButton*>("CancelJob"); }

    // Runs inside the adding's wait: checks the dialog, stops the job as the
    // row says and lets the worker go on.
    void whileHeld(const StopRow& row, const QString& title) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return StepGate::reached.load(); }, 10000));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return dialog() != nullptr && dialog()->isVisible(); }, 5000));
        app::JobProgressDialog* d = dialog();
        EXPECT_EQ(window().findChildren<app::JobProgressDialog*>().size(), 1);
        EXPECT_EQ(d->windowModality(), Qt::WindowModal);
        EXPECT_EQ(d->accessibleName(), title);
        EXPECT_TRUE(QTest::qWaitFor([&] { return d->labelText().contains(" of "); }, 2000))
            << d->labelText().toStdString();
        // One job at a time: a drop meanwhile is not taken.
        EXPECT_FALSE(dropFiles(window(), dir(), {downloads_ / "late.zip"}));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return cancelButton()->isEnabled() == row.undone; }, 2000));
        qs_test::stopJob(row.how, d, cancelButton(), window());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return d->labelText().startsWith(QStringLiteral("Cancelling")) == row.undone; },
            1000))
            << d->labelText().toStdString();
        EXPECT_FALSE(cancelButton()->isEnabled());
        EXPECT_TRUE(d->isVisible());
        StepGate::open = true;
    }

    fs::path downloads_;
};

TEST_P(ArchiveProgress, StopsAndUndoesBeforeTheFirstMoveOnly) {
    const StopRow& row = GetParam();
    show();
    std::vector<fs::path> dropped = {downloads_ / "red.zip"};
    if (row.archives == 2) dropped.push_back(downloads_ / "blue.zip");
    const QString title = row.archives == 2 ? QStringLiteral("Adding 2 skin archives")
                                            : QStringLiteral("Adding red.zip");
    const Snapshot before = TempPrefix::snapshot(run_.prefix().dir());
    const auto shown = state();
    StepGate::holdAt(row.step, row.nth);

    QTimer::singleShot(0, &window(), [&] { whileHeld(row, title); });
    ASSERT_TRUE(dropFiles(window(), dir(), dropped));

    ASSERT_TRUE(StepGate::open) << "the adding ended before it was held";
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(run_.messages().isEmpty()) << run_.messages().join('\n').toStdString();
    EXPECT_TRUE(window().isVisible());
    if (row.undone) {
        EXPECT_EQ(TempPrefix::snapshot(run_.prefix().dir()), before);
        EXPECT_EQ(state(), shown);
    } else {
        EXPECT_EQ(TempPrefix::readFile(skins_ / "red/4.bmp"), std::string(40000, 'r'));
        EXPECT_EQ(TempPrefix::readFile(skins_ / "Blue Sky/0.bmp"), std::string(40000, 'b'));
        EXPECT_EQ(dir()->path(), "D:\\Calc\\quvex\\skins\\red");
    }
    EXPECT_FALSE(fs::exists(skins_ / "late"));
}

INSTANTIATE_TEST_SUITE_P(Rows, ArchiveProgress, ::testing::ValuesIn(kStopRows),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace qs_test
