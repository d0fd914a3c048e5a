// Upper case on Windows: the invariant mapping, as the file system compares
// names; the same whatever the user's language (no Turkish dotted I).
#include <windows.h>

#include "platform/text/upper.h"

namespace platform::text {

char32_t upperCase(char32_t cp) {
    // Names beyond the first plane compare exactly, as on NTFS.
    if (cp > 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return cp;
    const wchar_t in = static_cast<wchar_t>(cp);
    wchar_t out = in;
    if (::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, &in, 1, &out, 1, nullptr, nullptr,
                        0) != 1) {
        return cp;
    }
    return out;
}

}  // namespace platform::text
