// runWithProgress when things go wrong around the job: the job throwing on
// its worker, the application quitting while it runs, and an event handler
// throwing out of the loop it waits in. Each of these ended the program with
// std::terminate (or read a result never written).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "app/job_progress.h"

namespace qs_test {
namespace {

using namespace std::chrono_literals;

struct ThrowRow {
    const char* name;
    void (*raise)();
    const char* reason;  // what the result must say
};

std::ostream& operator<<(std::ostream& os, const ThrowRow& r) {
    return os << r.name;
}

const ThrowRow kThrowRows[] = {
    {"out_of_memory", [] { throw std::bad_alloc(); }, "std::bad_alloc"},
    {"too_long", [] { std::string().resize(std::string().max_size() + 1); }, "basic_string"},
    {"file_system",
     [] {
         throw std::filesystem::filesystem_error(
             "cannot list", "/gone", std::make_error_code(std::errc::no_such_file_or_directory));
     },
     "cannot list"},
    {"not_an_exception", [] { throw 42; }, "an unknown failure"},
};

class JobThrows : public ::testing::TestWithParam<ThrowRow> {};

TEST_P(JobThrows, ComesBackAsTheJobsFailure) {
    const ThrowRow& row = GetParam();
    const auto result = app::runWithProgress(nullptr, QStringLiteral("Throwing"),
                                             [&](platform::Progress&) -> platform::Result<void> {
                                                 row.raise();
                                                 return {};
                                             });
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind, platform::ErrorKind::IoError);
    EXPECT_NE(result.error().reason.find(row.reason), std::string::npos) << result.error().reason;
}

INSTANTIATE_TEST_SUITE_P(Rows, JobThrows, ::testing::ValuesIn(kThrowRows),
                         [](const auto& row) { return std::string(row.param.name); });

// A job that runs until asked to stop (at most a few seconds) and says
// which of the two it was.
platform::Result<void> untilStopped(platform::Progress& p, std::atomic<bool>& ended) {
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (!p.cancelRequested() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
    const bool asked = p.cancelRequested();
    ended = true;
    if (!asked) return platform::Error{platform::ErrorKind::IoError, {}, "never asked to stop"};
    return platform::Error{platform::ErrorKind::Cancelled, {}, "stopped as asked"};
}

// Quitting stops every event loop for good until the application's own
// exec() starts again; the next test must find them running.
void letLoopsRunAgain() {
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

TEST(JobProgress, QuittingWhileTheJobRunsStopsItAndReturnsItsResult) {
    std::atomic<bool> ended{false};
    // What quit() ends in once no window refuses to close.
    QTimer::singleShot(50ms, qApp, [] { QCoreApplication::exit(0); });
    const auto result =
        app::runWithProgress(nullptr, QStringLiteral("Quitting"),
                             [&](platform::Progress& p) { return untilStopped(p, ended); });
    letLoopsRunAgain();
    EXPECT_TRUE(ended);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind, platform::ErrorKind::Cancelled);
    EXPECT_EQ(result.error().reason, "stopped as asked");
}

TEST(JobProgress, AnEventHandlerThrowingStopsTheJobBeforeTheExceptionGoesOn) {
    std::atomic<bool> ended{false};
    platform::Progress* current = nullptr;
    QTimer::singleShot(50ms, qApp, [] { throw std::runtime_error("a handler failed"); });
    EXPECT_THROW(app::runWithProgress(
                     nullptr, QStringLiteral("Handler throws"),
                     [&](platform::Progress& p) { return untilStopped(p, ended); }, &current),
                 std::runtime_error);
    EXPECT_TRUE(ended) << "the job was still running when the exception went on";
    EXPECT_EQ(current, nullptr) << "the window would still point at the ended job";
}

}  // namespace
}  // namespace qs_test
