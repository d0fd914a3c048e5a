// What the clipboard holds as text, printed as UTF-8: how a run reads a
// message box's words, copied there with Ctrl+C as a user can. Status 1
// when it holds no text.
//   clipboard_text
#include <windows.h>

#include <cstdio>
#include <string>

int wmain() {
    if (!::OpenClipboard(nullptr)) {
        std::fprintf(stderr, "cannot open the clipboard: error %lu\n", ::GetLastError());
        return 1;
    }
    int status = 1;
    if (const HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(::GlobalLock(data))) {
            const int size =
                ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
            std::string out(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
            ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
            std::fputs(out.c_str(), stdout);
            status = 0;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return status;
}
