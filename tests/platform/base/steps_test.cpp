// The names a test's command line gives the steps (apply_child's
// QS_STOP_AT): each step has its own, and a name no step has is none, so
// a test cannot wait at a step the jobs never take.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/base/faults.h"

namespace {

using platform::faults::nameOf;
using platform::faults::Step;
using platform::faults::stepNamed;

TEST(StepNames, EachStepHasItsOwnNameAndReadsBackFromIt) {
    std::set<std::string> names;
    for (int i = static_cast<int>(Step::Lock); i <= static_cast<int>(Step::Moved); ++i) {
        const Step step = static_cast<Step>(i);
        const std::string name = nameOf(step);
        EXPECT_FALSE(name.empty()) << i;
        EXPECT_TRUE(names.insert(name).second) << name << " names two steps";
        EXPECT_EQ(stepNamed(name), step) << name;
    }
}

TEST(StepNames, ANameNoStepHasIsNone) {
    for (const char* name : {"", "Lock", "placed", "lock ", "unpack"}) {
        EXPECT_FALSE(stepNamed(name).has_value()) << name;
    }
}

}  // namespace
