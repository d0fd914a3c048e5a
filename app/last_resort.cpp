// untranslated (whole file): said on stderr, where no window can be.
#include "app/last_resort.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/chooser_window.h"

namespace app {
namespace {

// Any thread may get here, so no window: only stderr, then out at once.
[[noreturn]] void onTerminate() {
    std::string what = "no exception";
    if (const std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
            what = "not a standard exception";
        }
    }
    std::fprintf(stderr, "%s: ended by a failure nothing handled (%s)\n", kCaption, what.c_str());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

}  // namespace

void endPlainlyOnTerminate() {
    std::set_terminate(onTerminate);
}

}  // namespace app
