// Upper case on a POSIX host: the C library's own table.
#include <locale.h>
#include <wctype.h>

#include "platform/text/upper.h"

namespace platform::text {

namespace {

// The fold must not depend on the process's locale (which may be "C"), so
// it uses its own C.UTF-8 locale, made once.
locale_t foldLocale() {
    static const locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        if (l == static_cast<locale_t>(0)) l = newlocale(LC_CTYPE_MASK, "C.utf8", l);
        return l;
    }();
    return loc;
}

}  // namespace

char32_t upperCase(char32_t cp) {
    const locale_t loc = foldLocale();
    if (loc == static_cast<locale_t>(0)) return cp;
    return static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), loc));
}

}  // namespace platform::text
