// What Windows itself reads from an executable's resources: the version in
// its version resource and the sizes of its first icon, as Explorer shows
// them. Prints "version a.b.c.d" and "icon WxH ..." lines.
#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

#pragma pack(push, 2)
// Packing to 2 bytes keeps this at the 14 bytes the resource uses. Natural alignment would pad it
// to 16, and each entry after the first would be read 2 bytes further off.
struct GroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bits;
    DWORD bytes;
    WORD id;
};
struct GroupHeader {
    WORD reserved, type, count;
};
#pragma pack(pop)

// Returns false, printing nothing, when the file has no version data or it cannot be read. The
// info pointer points into the data buffer, so it is good only while that vector lives.
bool printVersion(const wchar_t* file) {
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(file, &ignored);
    if (size == 0) return false;
    std::vector<char> data(size);
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!::GetFileVersionInfoW(file, 0, size, data.data()) ||
        !::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length)) {
        return false;
    }
    // Each DWORD holds two parts, the high word first: 0x00010002 in the MS half prints as 1.2.
    std::printf("version %u.%u.%u.%u\n", unsigned{HIWORD(info->dwFileVersionMS)},
                unsigned{LOWORD(info->dwFileVersionMS)}, unsigned{HIWORD(info->dwFileVersionLS)},
                unsigned{LOWORD(info->dwFileVersionLS)});
    return true;
}

// Returning FALSE ends the enumeration at the first name, which is handed back through the pointer
// passed as the last argument.
BOOL CALLBACK firstGroup(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
    *reinterpret_cast<LPWSTR*>(found) = name;
    return FALSE;
}

bool printIcons(const wchar_t* file) {
    // Mapped as data, the executable's code does not run.
    HMODULE module = ::LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) return false;
    LPWSTR group = nullptr;
    ::EnumResourceNamesW(module, MAKEINTRESOURCEW(14), firstGroup,
                         reinterpret_cast<LONG_PTR>(&group));
    HRSRC resource = group ? ::FindResourceW(module, group, MAKEINTRESOURCEW(14)) : nullptr;
    const auto* header =
        resource ? static_cast<const GroupHeader*>(::LockResource(::LoadResource(module, resource)))
                 : nullptr;
    if (header == nullptr) return false;
    // The entries follow directly after the 6-byte header.
    const auto* entries = reinterpret_cast<const GroupEntry*>(header + 1);
    for (WORD i = 0; i < header->count; ++i) {
        std::printf("icon %ux%u %u-bit\n", entries[i].width, entries[i].height, entries[i].bits);
    }
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: exe_info FILE.exe\n");
        return 2;
    }
    const bool version = printVersion(argv[1]);
    const bool icons = printIcons(argv[1]);
    if (!version) std::printf("no version resource\n");
    if (!icons) std::printf("no icon resource\n");
    // A missing resource is reported as a line of output, not as a failing status.
    return 0;
}
