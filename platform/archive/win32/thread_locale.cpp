// On Windows the names come from libarchive as wide characters
// (libarchive_linked.cpp), whatever the thread's locale: nothing to set.
#include "platform/archive/extraction.h"

namespace platform {

Utf8ThreadLocale::Utf8ThreadLocale() = default;
Utf8ThreadLocale::~Utf8ThreadLocale() = default;

}  // namespace platform
