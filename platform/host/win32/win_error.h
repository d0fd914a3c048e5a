// The win32 side of host/ in the program's terms: a Windows error code as
// the errno value host.h answers with, names as UTF-8, times and identities.
#pragma once

#include <windows.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <thread>

#include "platform/host/host.h"

namespace platform::host::win32 {

inline int errnoOf(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_BAD_NETPATH:
        case ERROR_INVALID_DRIVE:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_PRIVILEGE_NOT_HELD:
        case ERROR_CANNOT_MAKE:
            return EACCES;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE:
            return EBUSY;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DIR_NOT_EMPTY:
            return ENOTEMPTY;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
            return EINVAL;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_NOT_READY:
        case ERROR_DEV_NOT_EXIST:
        case ERROR_UNRECOGNIZED_VOLUME:
            return ENODEV;
        case ERROR_NOT_SAME_DEVICE:
            return EXDEV;
        case ERROR_INVALID_HANDLE:
            return EBADF;
        case ERROR_NOT_SUPPORTED:
        case ERROR_INVALID_FUNCTION:
            return ENOTSUP;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        case ERROR_CANT_RESOLVE_FILENAME:
            return ELOOP;
        default:
            return EIO;
    }
}

inline int lastErrno() {
    return errnoOf(::GetLastError());
}

// Whether another program holds the file open without delete sharing: a
// rename over it is then refused as "access denied", as for a read-only file.
inline bool heldByAnother(const std::filesystem::path& p) {
    const HANDLE h =
        ::CreateFileW(p.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        ::CloseHandle(h);
        return false;
    }
    return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

// A file another program holds open without sharing (a virus scanner, an
// image editor) is usually let go within moments: a call that meets it is
// tried again for about two seconds before it fails with EBUSY. `names`
// are the files the call needs whole, asked when Windows says only "denied".
template <typename Call>
int retryWhileInUse(Call call, std::initializer_list<std::filesystem::path> names) {
    using namespace std::chrono;
    const auto end = steady_clock::now() + seconds(2);
    for (;;) {
        if (call()) return 0;
        const DWORD code = ::GetLastError();
        bool inUse = code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
        if (code == ERROR_ACCESS_DENIED) {
            for (const auto& p : names) inUse = inUse || heldByAnother(p);
        }
        if (!inUse) return errnoOf(code);
        if (steady_clock::now() >= end) return EBUSY;
        std::this_thread::sleep_for(milliseconds(50));
    }
}

inline std::string utf8Of(const wchar_t* wide, int length = -1) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, length, out.data(), size, nullptr, nullptr);
    if (length < 0) out.pop_back();  // the terminator
    return out;
}

// FILETIME counts 100 ns from 1601; Time counts from 1970.
inline Time timeOf(std::int64_t ticks) {
    constexpr std::int64_t kFrom1601 = 116444736000000000LL;
    const std::int64_t since1970 = ticks - kFrom1601;
    std::int64_t sec = since1970 / 10000000, rest = since1970 % 10000000;
    if (rest < 0) {
        --sec;
        rest += 10000000;
    }
    return Time{sec, rest * 100};
}

inline FILETIME fileTimeOf(Time t) {
    constexpr std::int64_t kFrom1601 = 116444736000000000LL;
    const auto ticks = static_cast<std::uint64_t>(t.sec * 10000000 + t.nsec / 100 + kFrom1601);
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// Our own hidden names (".~qs-…") get the hidden attribute, as on Linux
// their leading dot hides them.
inline bool ourHiddenName(const std::filesystem::path& p) {
    return p.filename().wstring().rfind(L".~qs-", 0) == 0;
}

// Windows has no syncfs for an account without the administrator's rights:
// the files this process made are remembered until syncFileSystem flushes
// each of them (durable.cpp).
void rememberUnflushed(const std::filesystem::path& p);

// What the handle's file is, from the file system's own records.
Status infoOf(HANDLE h, bool keepLinks, FileInfo& out);

}  // namespace platform::host::win32
