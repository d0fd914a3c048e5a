// The last word before std::terminate would abort the program. Each known
// cause is handled where it arises; this is for one nobody foresaw: what was
// thrown is said on stderr and the program ends with EXIT_FAILURE, not with
// SIGABRT.
#pragma once

namespace app {

void endPlainlyOnTerminate();

}  // namespace app
