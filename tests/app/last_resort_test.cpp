// What nothing handled ends the program with status 1 and a line on stderr
// naming it, from any thread, instead of SIGABRT.
#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <thread>

#include "app/last_resort.h"

namespace qs_test {
namespace {

struct TerminateRow {
    const char* name;
    void (*cause)();
    const char* said;  // a regular expression for stderr
};

std::ostream& operator<<(std::ostream& os, const TerminateRow& r) {
    return os << r.name;
}

const TerminateRow kTerminateRows[] = {
    {"thrown_on_a_thread",
     [] { std::thread([] { throw std::runtime_error("the worker failed"); }).join(); },
     "QUVEX Skins: ended by a failure nothing handled \\(the worker failed\\)"},
    {"not_a_standard_exception", [] { std::thread([] { throw 42; }).join(); },
     "\\(not a standard exception\\)"},
    {"joinable_thread_destroyed",
     [] { std::thread([] { std::this_thread::sleep_for(std::chrono::seconds(5)); }); },
     "\\(no exception\\)"},
};

class LastResort : public ::testing::TestWithParam<TerminateRow> {};

TEST_P(LastResort, EndsWithStatusOneAndSaysWhat) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const TerminateRow& row = GetParam();
    EXPECT_EXIT(
        {
            app::endPlainlyOnTerminate();
            row.cause();
        },
        ::testing::ExitedWithCode(1), row.said);
}

INSTANTIATE_TEST_SUITE_P(Rows, LastResort, ::testing::ValuesIn(kTerminateRows),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace qs_test
