/*
 * Gives the platform layer's errors their kind and their words. An errno is sorted into a kind and
 * stored with the path and the system's own text, and the message is put together from these only
 * when asked for. Kinds such as Cancelled or BadArchive are never reached from an errno here.
 */
#include "platform/base/error.h"

#include <cerrno>
#include <cstring>

namespace platform {

// The switch has no default, so a compiler that warns about unhandled enum values can point at a
// kind added without words. The last return serves values outside the enum. The result is a
// literal: nobody frees it.
const char* describe(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::PathNotFound:
            return QT_TRANSLATE_NOOP("platform::Error", "Path not found");
        case ErrorKind::FileNotFound:
            return QT_TRANSLATE_NOOP("platform::Error", "File not found");
        case ErrorKind::DeviceUnavailable:
            return QT_TRANSLATE_NOOP("platform::Error", "Device unavailable");
        case ErrorKind::PermissionDenied:
            return QT_TRANSLATE_NOOP("platform::Error", "Permission denied");
        case ErrorKind::DiskFull:
            return QT_TRANSLATE_NOOP("platform::Error", "Disk full");
        case ErrorKind::FileInUse:
            return QT_TRANSLATE_NOOP("platform::Error", "File in use");
        case ErrorKind::BadFileName:
            return QT_TRANSLATE_NOOP("platform::Error", "Bad file name");
        case ErrorKind::BadArchive:
            return QT_TRANSLATE_NOOP("platform::Error", "Bad archive");
        case ErrorKind::AlreadyExists:
            return QT_TRANSLATE_NOOP("platform::Error", "Already exists");
        case ErrorKind::IoError:
            return QT_TRANSLATE_NOOP("platform::Error", "Input/output error");
        case ErrorKind::NotConfigured:
            return QT_TRANSLATE_NOOP("platform::Error", "Not set up");
        case ErrorKind::NotOurs:
            return QT_TRANSLATE_NOOP("platform::Error", "Not written by this program");
        case ErrorKind::Cancelled:
            return QT_TRANSLATE_NOOP("platform::Error", "Cancelled");
        case ErrorKind::LooksNotKept:
            return QT_TRANSLATE_NOOP("platform::Error", "The looks cannot be kept");
        case ErrorKind::Unfinished:
            return QT_TRANSLATE_NOOP("platform::Error", "An earlier apply was stopped half-way");
        case ErrorKind::NotRecovered:
            return QT_TRANSLATE_NOOP("platform::Error", "An earlier apply could not be finished");
        case ErrorKind::NotUndone:
            return QT_TRANSLATE_NOOP("platform::Error", "The apply could not be undone");
    }
    return QT_TRANSLATE_NOOP("platform::Error", "Unknown error");
}

// Empty fields drop out along with their punctuation. BadFileName with path "a/../b" and reason
// "the name is absolute" would read "Bad file name: a/../b (the name is absolute)".
std::string Error::message() const {
    std::string text = describe(kind);
    if (!path.empty()) text += ": " + path;
    if (!reason.empty()) text += " (" + reason + ")";
    if (!aside.empty()) text += "; set aside in " + aside;
    return text;
}

namespace {

ErrorKind kindOf(int err) {
    switch (err) {
        // A missing last part reads as FileNotFound; callers that know a
        // folder was missing report PathNotFound themselves.
        case ENOENT:
            return ErrorKind::FileNotFound;
        // A file standing where a folder is needed, or links that go round in circles: the way to
        // the file is at fault, not its last part.
        case ENOTDIR:
        case ELOOP:
            return ErrorKind::PathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return ErrorKind::PermissionDenied;
        case ENOSPC:
#ifdef EDQUOT  // a C runtime without quotas (MinGW) has no such value
        case EDQUOT:
#endif
        // A file too large for the file system or the process's limit is reported like a full
        // disk.
        case EFBIG:
            return ErrorKind::DiskFull;
        case ETXTBSY:
        case EBUSY:
            return ErrorKind::FileInUse;
        case ENAMETOOLONG:
        case EILSEQ:
        // Some file systems answer EINVAL for a name they cannot store, hence its place beside
        // names too long or wrongly encoded.
        case EINVAL:
            return ErrorKind::BadFileName;
        case ENXIO:
        case ENODEV:
#ifdef ENOMEDIUM
        case ENOMEDIUM:
#endif
#ifdef ESTALE
        case ESTALE:
#endif
            return ErrorKind::DeviceUnavailable;
        case EEXIST:
        // A folder that still has entries is in the way just as an existing file is.
        case ENOTEMPTY:
            return ErrorKind::AlreadyExists;
        case EISDIR:
            return ErrorKind::PermissionDenied;  // as Windows: access denied
        // Takes in EIO and every value not listed, 0 included.
        default:
            return ErrorKind::IoError;
    }
}

}  // namespace

Error errorFromErrno(int err, std::string path) {
    // strerror may reuse its buffer on a later call; the text is copied into the error's own
    // string here.
    return Error{kindOf(err), std::move(path), std::strerror(err)};
}

}  // namespace platform
