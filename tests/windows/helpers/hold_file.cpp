// Another program holding a file open as a virus scanner or an image editor
// does: readable by others, but neither writable nor deletable, so it can be
// neither replaced nor renamed. Prints "held" once it holds the file, and
// lets go when the release file appears (or after two minutes).
//   hold_file FILE RELEASE
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: hold_file FILE RELEASE\n");
        return 2;
    }
    const HANDLE held =
        ::CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "cannot open the file: error %lu\n", ::GetLastError());
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    for (int i = 0; i < 1200 && ::GetFileAttributesW(argv[2]) == INVALID_FILE_ATTRIBUTES; ++i) {
        ::Sleep(100);
    }
    ::CloseHandle(held);
    return 0;
}
