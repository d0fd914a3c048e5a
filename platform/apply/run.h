// Running an apply's plan under the folder's lock: the plan goes into the
// journal, every file is staged under a hidden name and the lot made durable
// in one pass, each replaced file is renamed aside (no hard links: FAT and
// exFAT have none) and its new one renamed into place, the journal is
// renamed to mark the commit, and the replaced files and then the journal
// are removed. A failure or a cancel before the mark undoes it all; a kill
// is undone, or finished, by the next recovery.
#pragma once

#include "platform/apply/plan.h"
#include "platform/base/progress.h"
#include "platform/base/result.h"

namespace platform::apply {

// `progress`, when given, counts the staged files and is asked between
// steps whether to stop; the run itself passes its commit point.
Result<void> runPlan(const ApplyPlan& plan, Progress* progress = nullptr);

}  // namespace platform::apply
