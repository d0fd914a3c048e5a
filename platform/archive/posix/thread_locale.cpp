// The UTF-8 thread locale libarchive converts names under on a POSIX host.
#include <locale.h>

#include "platform/archive/extraction.h"

namespace platform {

Utf8ThreadLocale::Utf8ThreadLocale() {
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (utf8 != locale_t{}) previous_ = uselocale(utf8);
}

Utf8ThreadLocale::~Utf8ThreadLocale() {
    if (previous_ != nullptr) uselocale(static_cast<locale_t>(previous_));
}

}  // namespace platform
