// Names in folders on a POSIX host.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/faults.h"
#include "platform/host/host.h"
#include "platform/host/posix/stat_info.h"

namespace platform::host {

namespace fs = std::filesystem;

fs::path pathOf(std::string_view text) {
    return fs::path(std::string(text));
}

std::string textOf(const fs::path& p) {
    return p.native();
}

namespace {

Kind listedKind(unsigned char type) {
    switch (type) {
        case DT_REG:
            return Kind::File;
        case DT_DIR:
            return Kind::Folder;
        case DT_LNK:
            return Kind::Link;
        case DT_UNKNOWN:
            return Kind::Unknown;
        default:
            return Kind::Other;
    }
}

// Asked only where the listing did not say, or said "a link" of a name
// whose target counts.
Kind kindAt(int dirfd, const dirent& e, Kinds kinds) {
    const Kind listed = listedKind(e.d_type);
    const bool ask = listed == Kind::Unknown || (kinds == Kinds::Followed && listed == Kind::Link);
    if (kinds == Kinds::AsListed || !ask) return listed;
    struct stat st;
    const int flags = kinds == Kinds::Kept ? AT_SYMLINK_NOFOLLOW : 0;
    if (::fstatat(dirfd, e.d_name, &st, flags) != 0) return Kind::Unknown;
    return posix::kindOf(st.st_mode);
}

}  // namespace

Status statusOf(const fs::path& p, Links links, FileInfo& out) {
    struct stat st;
    const int rc = links == Links::Follow ? ::stat(p.c_str(), &st) : ::lstat(p.c_str(), &st);
    if (rc != 0) return errno;
    out = posix::infoOf(st);
    return 0;
}

std::string storedName(const fs::path&, const std::string& name) {
    return name;
}

Status listFolder(const fs::path& dir, Kinds kinds, std::vector<Entry>& out, const Wanted& wanted) {
    if (const int err = faults::injected(faults::Operation::List)) return err;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return errno;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        if (wanted && !wanted(name)) continue;
        // A leading dot hides a name here, as the hidden attribute does on Windows.
        out.push_back(Entry{std::string(name), kindAt(::dirfd(d), *e, kinds), name[0] == '.'});
    }
    ::closedir(d);
    return 0;
}

Status rename(const fs::path& from, const fs::path& to, Replace replace) {
    if (replace == Replace::No) {
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
            return 0;
        }
        // FUSE file systems lack the flag: the caller found the name free.
        if (!notSupportedHere(errno)) return errno;
    }
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

Status remove(const fs::path& file) {
    return ::unlink(file.c_str()) == 0 ? 0 : errno;
}

Status removeFolder(const fs::path& dir) {
    return ::rmdir(dir.c_str()) == 0 ? 0 : errno;
}

Status makeFolder(const fs::path& dir, Sharing sharing) {
    return ::mkdir(dir.c_str(), sharing == Sharing::Shared ? 0777 : 0700) == 0 ? 0 : errno;
}

void giveToOwnerOfParent(const fs::path& made) {
    struct stat parent;
    if (::geteuid() != 0 || ::stat(made.parent_path().c_str(), &parent) != 0) return;
    // Should it fail, the folder stays root's: a recovery as root still works.
    if (parent.st_uid != 0 && ::chown(made.c_str(), parent.st_uid, parent.st_gid) != 0) return;
}

Status mayWrite(const fs::path& dir) {
    return ::faccessat(AT_FDCWD, dir.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

bool mayEnter(const fs::path& dir) {
    return ::access(dir.c_str(), R_OK | X_OK) == 0;
}

}  // namespace platform::host
