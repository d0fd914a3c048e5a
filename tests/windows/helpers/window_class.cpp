// The window class of the shown top-level window with a title: tells the
// system's own dialogs ("#32770") from a program's windows. Status 1 when
// no such window is shown.
//   window_class TITLE
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_class TITLE\n");
        return 2;
    }
    const HWND window = ::FindWindowW(nullptr, argv[1]);
    wchar_t name[256];
    if (window == nullptr || !::IsWindowVisible(window) || ::GetClassNameW(window, name, 256) == 0)
        return 1;
    std::printf("%ls\n", name);
    return 0;
}
