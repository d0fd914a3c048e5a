/*
 * Holds one plan for each kind of operation, saying which call is to fail and with what errno.
 * Setting a plan replaces the earlier one and raises the armed flag; while that is down,
 * injected() never gets as far as the plans or their mutex. Apart from this, a single table
 * translates steps to names and back.
 */
#include "platform/base/faults.h"

#include <array>
#include <mutex>
#include <string>
#include <utility>

namespace platform::faults {

namespace {

struct Plan {
    int remaining = 0;  // calls left before the one that fails
    int err = 0;
    bool always = false;
    std::string win;  // when set, only a call about this file counts
};

// Counts on List being the last Operation: one added after it would index past the end of gPlans.
constexpr std::size_t kOperations = static_cast<std::size_t>(Operation::List) + 1;
std::mutex gMutex;
std::array<Plan, kOperations> gPlans;

Plan& planOf(Operation op) {
    return gPlans[static_cast<std::size_t>(op)];
}

}  // namespace

void failAt(Operation op, int nth, int err) {
    std::lock_guard lock(gMutex);
    // With nth 3, two calls pass and the third fails. An nth of 0 or less stores err 0, which
    // means no fault.
    planOf(op) = Plan{nth - 1, nth > 0 ? err : 0, false, {}};
    detail::armed.store(true, std::memory_order_relaxed);
}

void failFor(Operation op, std::string win, int err) {
    std::lock_guard lock(gMutex);
    planOf(op) = Plan{0, err, false, std::move(win)};
    detail::armed.store(true, std::memory_order_relaxed);
}

void failAlways(Operation op, int err) {
    std::lock_guard lock(gMutex);
    planOf(op) = Plan{0, err, true, {}};
    detail::armed.store(true, std::memory_order_relaxed);
}

void failAlwaysFor(Operation op, std::string win, int err) {
    std::lock_guard lock(gMutex);
    planOf(op) = Plan{0, err, true, std::move(win)};
    detail::armed.store(true, std::memory_order_relaxed);
}

void reset() {
    std::lock_guard lock(gMutex);
    gPlans.fill(Plan{});
    detail::armed.store(false, std::memory_order_relaxed);
}

// The lock covers the countdown too, so with several threads calling, exactly one of them meets a
// one-time fault.
int detail::check(Operation op) {
    std::lock_guard lock(gMutex);
    Plan& plan = planOf(op);
    // A call about another file leaves before the countdown and so does not use up the plan. The
    // file is the one this thread named through About.
    if (plan.err == 0 || (!plan.win.empty() && plan.win != detail::about)) return 0;
    if (plan.always) return plan.err;
    if (plan.remaining > 0) {
        --plan.remaining;
        return 0;
    }
    const int err = plan.err;
    // Spends the plan but leaves the armed flag up, as other operations may still have theirs.
    plan.err = 0;
    return err;
}

namespace {

struct Named {
    Step step;
    const char* name;
};
// Both lookups walk this table, so a step left out of it gets an empty name and cannot be found by
// name.
constexpr Named kSteps[] = {
    {Step::Lock, "lock"},       {Step::Journal, "journal"}, {Step::Look, "look"},
    {Step::Work, "work"},       {Step::Stage, "stage"},     {Step::Copy, "copy"},
    {Step::Placing, "placing"}, {Step::Durable, "durable"}, {Step::Aside, "aside"},
    {Step::Place, "place"},     {Step::Commit, "commit"},   {Step::Drop, "drop"},
    {Step::Old, "old"},         {Step::Settle, "settle"},   {Step::Unlook, "unlook"},
    {Step::Undo, "undo"},       {Step::Done, "done"},       {Step::Unpacked, "unpacked"},
    {Step::Moved, "moved"},     {Step::Filled, "filled"},   {Step::Tidied, "tidied"},
};

}  // namespace

const char* nameOf(Step step) {
    for (const Named& n : kSteps) {
        if (n.step == step) return n.name;
    }
    return "";
}

std::optional<Step> stepNamed(std::string_view name) {
    for (const Named& n : kSteps) {
        if (name == n.name) return n.step;
    }
    return std::nullopt;
}

}  // namespace platform::faults
