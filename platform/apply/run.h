// Running an apply's plan under the folder's lock: the plan goes into the
// journal, every file is staged under a hidden name, each replaced file is
// renamed aside (no hard links: FAT and exFAT have none) and its new one
// renamed into place, the journal is renamed to mark the commit, and the
// replaced files and then the journal are removed. A failure before the mark
// undoes it all; a kill is undone, or finished, by the next recovery.
#pragma once

#include "platform/apply/plan.h"
#include "platform/base/result.h"

namespace platform::apply {

Result<void> runPlan(const ApplyPlan& plan);

}  // namespace platform::apply
