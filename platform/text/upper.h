// The upper case of one character as the system's names compare it; the
// rest of text/ is the same on every system.
#pragma once

namespace platform::text {

char32_t upperCase(char32_t cp);

}  // namespace platform::text
