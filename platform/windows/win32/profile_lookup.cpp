// The profile lookup on Windows: the system's own GetPrivateProfileStringA,
// given the full path of the file.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/windows/profile.h"

namespace platform {

namespace {

// Converts in two calls, the first only to learn the size. The length -1 makes that size count the
// closing NUL, so "abc" gives 4 and the last byte is cut off again. A failed conversion gives size
// 0, which ends as an empty string with lossless false.
std::string narrow(const std::wstring& wide, UINT codePage, bool& lossless) {
    BOOL defaulted = FALSE;
    // Windows fails the call for CP_UTF8 when it is given a place to report a replaced character,
    // so that pointer is passed for other code pages only.
    BOOL* check = codePage == CP_UTF8 ? nullptr : &defaulted;
    const int size =
        ::WideCharToMultiByte(codePage, 0, wide.c_str(), -1, nullptr, 0, nullptr, check);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    ::WideCharToMultiByte(codePage, 0, wide.c_str(), -1, out.data(), size, nullptr, nullptr);
    out.resize(out.size() - 1);
    lossless = size > 0 && !defaulted;
    return out;
}

std::wstring widen(const std::string& text, UINT codePage) {
    const int size = ::MultiByteToWideChar(codePage, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size > 0 ? size : 1), L'\0');
    ::MultiByteToWideChar(codePage, 0, text.c_str(), -1, out.data(), size);
    out.resize(out.size() - 1);
    return out;
}

// The A call takes the path in the ANSI code page; a path that has no form
// there is given by its short name, which always has.
std::string ansiPath(const std::filesystem::path& file) {
    bool lossless = false;
    std::string path = narrow(file.wstring(), CP_ACP, lossless);
    if (lossless) return path;
    std::wstring shortName(MAX_PATH, L'\0');
    const DWORD n = ::GetShortPathNameW(file.c_str(), shortName.data(), MAX_PATH);
    // 0 is a failure, and MAX_PATH or more means the buffer was too small and holds no usable
    // name. Both fall back to the first conversion, replaced characters included.
    if (n == 0 || n >= MAX_PATH) return path;
    shortName.resize(n);
    return narrow(shortName, CP_ACP, lossless);
}

}  // namespace

// Text goes from UTF-8 through UTF-16 to the ANSI code page for the call, and the value comes back
// the same way. The lossless flag is not looked at here: a character the code page lacks is
// replaced and the lookup goes on.
std::string profileString(const std::filesystem::path& hostFile, std::string_view section,
                          std::string_view key, std::string_view defaultValue,
                          std::size_t bufferSize) {
    bool lossless = false;
    const std::string ansiSection = narrow(widen(std::string(section), CP_UTF8), CP_ACP, lossless);
    const std::string ansiKey = narrow(widen(std::string(key), CP_UTF8), CP_ACP, lossless);
    const std::string ansiDefault =
        narrow(widen(std::string(defaultValue), CP_UTF8), CP_ACP, lossless);
    // The size counts the closing NUL and is measured in ANSI bytes, before the conversion to
    // UTF-8: 256 leaves room for 255 bytes of value.
    std::vector<char> value(bufferSize > 0 ? bufferSize : 1, '\0');
    const DWORD n = ::GetPrivateProfileStringA(
        ansiSection.c_str(), ansiKey.c_str(), ansiDefault.c_str(), value.data(),
        static_cast<DWORD>(value.size()), ansiPath(hostFile).c_str());
    const std::string got(value.data(), n);
    return narrow(widen(got, CP_ACP), CP_UTF8, lossless);
}

}  // namespace platform
