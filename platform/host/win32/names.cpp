// Names in folders on Windows, through the wide-character calls.
#include <windows.h>

#include "platform/base/faults.h"
#include "platform/host/host.h"
#include "platform/host/win32/win_error.h"

namespace platform::host {

namespace fs = std::filesystem;
using win32::errnoOf;
using win32::lastErrno;

namespace win32 {

// Looks up, lists, makes, renames and removes names in Windows folders, and puts the system's
// answers into the host's own file information and errno values. A status by path opens a handle
// just for attributes and reads the information from that; listing uses the same path for links
// that are to be followed. Renames and removals go through a retry for files in use. Names that
// count as ours and hidden get the hidden attribute when a folder is made, and gain or lose it
// when a rename changes which sort of name it is.
Status infoOf(HANDLE h, bool keepLinks, FileInfo& out) {
    BY_HANDLE_FILE_INFORMATION by;
    FILE_BASIC_INFO basic;
    if (!::GetFileInformationByHandle(h, &by) ||
        !::GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic)) {
        return lastErrno();
    }
    FileInfo i;
    const DWORD attributes = by.dwFileAttributes;
    // Tested before the folder attribute, because a junction or a link to a folder carries both.
    // With keepLinks false, the same handle is reported as a folder.
    if (keepLinks && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        i.kind = Kind::Link;
    } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        i.kind = Kind::Folder;
    } else {
        // A handle can also belong to a pipe or a character device, which are no files on disk.
        i.kind = ::GetFileType(h) == FILE_TYPE_DISK ? Kind::File : Kind::Other;
    }
    // The index comes in two 32-bit halves: high 1 and low 2 make 0x100000002. Widening before the
    // shift matters, since shifting a 32-bit value by 32 is undefined.
    i.id = FileId{by.dwVolumeSerialNumber,
                  (std::uint64_t{by.nFileIndexHigh} << 32) | by.nFileIndexLow};
    i.size = (std::uint64_t{by.nFileSizeHigh} << 32) | by.nFileSizeLow;
    // A folder's read-only attribute means nothing for its files.
    i.readOnly = i.kind == Kind::File && (attributes & FILE_ATTRIBUTE_READONLY);
    // These bits are derived from the attributes alone: 0777 for a folder, 0444 for a read-only
    // file, and 0666 for the rest, links included.
    i.permissions = i.kind == Kind::Folder ? 0777 : (i.readOnly ? 0444 : 0666);
    // Owners are not compared here: the user's own folders hold the user's
    // files, and what makes a mark ours is what else proves it (its note).
    i.mine = true;
    i.modified = timeOf(basic.LastWriteTime.QuadPart);
    i.changed = timeOf(basic.ChangeTime.QuadPart);
    out = i;
    return 0;
}

}  // namespace win32

fs::path pathOf(std::string_view text) {
    const int length = static_cast<int>(text.size());
    // The first call only measures. The explicit length means text needs no terminator and none is
    // counted; empty text measures 0 and gives an empty path, as a failed conversion does.
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    if (size <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), size);
    return fs::path(std::move(wide));
}

std::string textOf(const fs::path& p) {
    return win32::utf8Of(p.c_str(), static_cast<int>(p.native().size()));
}

namespace {

HANDLE openForInfo(const fs::path& p, Links links) {
    // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS.
    // FILE_FLAG_OPEN_REPARSE_POINT opens the link itself, where without it the handle would be to
    // its target.
    const DWORD flags =
        FILE_FLAG_BACKUP_SEMANTICS | (links == Links::Keep ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    return ::CreateFileW(p.c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, flags, nullptr);
}

Kind listedKind(const WIN32_FIND_DATAW& data, const fs::path& dir, Kinds kinds) {
    const DWORD a = data.dwFileAttributes;
    // The search data already settles ordinary entries, so only links that are to be followed cost
    // an open.
    if (!(a & FILE_ATTRIBUTE_REPARSE_POINT)) {
        return (a & FILE_ATTRIBUTE_DIRECTORY) ? Kind::Folder : Kind::File;
    }
    if (kinds != Kinds::Followed) return Kind::Link;
    FileInfo info;
    // A link whose target can't be opened is still listed, as Unknown.
    return statusOf(dir / data.cFileName, Links::Follow, info) == 0 ? info.kind : Kind::Unknown;
}

void setHidden(const fs::path& p, bool hidden) {
    const DWORD a = ::GetFileAttributesW(p.c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return;
    // Clearing the hidden bit can leave 0, which the call below swaps for FILE_ATTRIBUTE_NORMAL,
    // the Windows value for a file with no other attributes.
    const DWORD wanted = hidden ? (a | FILE_ATTRIBUTE_HIDDEN) : (a & ~FILE_ATTRIBUTE_HIDDEN);
    // Best effort: a name without the attribute is only more visible.
    if (wanted != a) ::SetFileAttributesW(p.c_str(), wanted == 0 ? FILE_ATTRIBUTE_NORMAL : wanted);
}

}  // namespace

Status statusOf(const fs::path& p, Links links, FileInfo& out) {
    const HANDLE h = openForInfo(p, links);
    if (h == INVALID_HANDLE_VALUE) return lastErrno();
    const Status s = win32::infoOf(h, links == Links::Keep, out);
    ::CloseHandle(h);
    return s;
}

std::string storedName(const fs::path& dir, const std::string& name) {
    WIN32_FIND_DATAW data;
    // The search ignores case on an ordinary folder and returns the name as the disk has it:
    // asking for "readme.txt" can give "README.txt". When nothing is found, the caller gets its
    // own spelling back.
    const HANDLE find = ::FindFirstFileExW(pathIn(dir, name).c_str(), FindExInfoBasic, &data,
                                           FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) return name;
    ::FindClose(find);
    return win32::utf8Of(data.cFileName);
}

Status listFolder(const fs::path& dir, Kinds kinds, std::vector<Entry>& out, const Wanted& wanted) {
    if (const int err = faults::injected(faults::Operation::List)) return err;
    WIN32_FIND_DATAW data;
    const HANDLE find =
        ::FindFirstFileExW((dir / L"*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                           nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        // A drive's root has no "." entry: an empty one lists nothing.
        return code == ERROR_FILE_NOT_FOUND || code == ERROR_NO_MORE_FILES ? 0 : errnoOf(code);
    }
    do {
        const std::string name = win32::utf8Of(data.cFileName);
        if (name == "." || name == "..") continue;
        // An empty wanted lets every name through. Filtering comes before listedKind, so a
        // rejected link is never opened.
        if (wanted && !wanted(name)) continue;
        Entry e{name, listedKind(data, dir, kinds)};
        // Entries with the system attribute count as hidden too.
        e.hidden = (data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
        out.push_back(std::move(e));
    } while (::FindNextFileW(find, &data));
    // Read before FindClose can change it. If the listing breaks off, the error is returned while
    // the entries found so far stay in out.
    const DWORD code = ::GetLastError();
    ::FindClose(find);
    return code == ERROR_NO_MORE_FILES ? 0 : errnoOf(code);
}

Status rename(const fs::path& from, const fs::path& to, Replace replace) {
    // Write-through makes the call return only once the move is on disk. Without the replace flag
    // an existing target makes the move fail, and since copying isn't allowed by these flags, so
    // does moving a file to another volume.
    const DWORD flags =
        MOVEFILE_WRITE_THROUGH | (replace == Replace::Yes ? MOVEFILE_REPLACE_EXISTING : 0);
    if (const Status s = win32::retryWhileInUse(
            [&] { return ::MoveFileExW(from.c_str(), to.c_str(), flags) != 0; }, {from, to});
        s != 0) {
        return s;
    }
    // Attributes travel with the file, so a hidden working name moved to a visible one would stay
    // hidden. When both names are of the same sort, nothing needs changing.
    if (win32::ourHiddenName(from) != win32::ourHiddenName(to)) {
        setHidden(to, win32::ourHiddenName(to));
    }
    return 0;
}

Status remove(const fs::path& file) {
    return win32::retryWhileInUse([&] { return ::DeleteFileW(file.c_str()) != 0; }, {file});
}

Status removeFolder(const fs::path& dir) {
    // RemoveDirectoryW takes only an empty folder, so the contents must be gone first.
    return win32::retryWhileInUse([&] { return ::RemoveDirectoryW(dir.c_str()) != 0; }, {dir});
}

Status makeFolder(const fs::path& dir, Sharing) {
    // Windows gives a new folder its parent's access rules either way.
    if (!::CreateDirectoryW(dir.c_str(), nullptr)) return lastErrno();
    if (win32::ourHiddenName(dir)) setHidden(dir, true);
    return 0;
}

void giveToOwnerOfParent(const fs::path&) {
    // A folder an administrator makes is already reachable by the account's
    // rules inherited from its parent.
}

Status mayWrite(const fs::path& dir) {
    // Asking for the rights to add files and subfolders makes Windows do the access check, without
    // creating anything. The answer holds only for this moment.
    const HANDLE h = ::CreateFileW(dir.c_str(), FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return lastErrno();
    ::CloseHandle(h);
    return 0;
}

bool mayEnter(const fs::path& dir) {
    const HANDLE h = ::CreateFileW(dir.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(h);
    return true;
}

}  // namespace platform::host
