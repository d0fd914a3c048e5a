// One error type for everything the platform layer does: what went wrong, on
// which Windows path, and the host's own words for it.
#pragma once

#include <string>

// Marks a text a user may read (a kind's words, a reason of ours) for the
// window's catalogues, which look it up under its context; lupdate finds it
// by the name. Without Qt here it is the text itself, spelt as Qt spells it
// so that Qt's own definition, where both meet, is the same one.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace platform {

enum class ErrorKind {
    PathNotFound,
    FileNotFound,
    DeviceUnavailable,
    PermissionDenied,
    DiskFull,
    FileInUse,
    BadFileName,
    BadArchive,
    AlreadyExists,
    IoError,
    NotConfigured,  // a folder the program needs was never worked out
    NotOurs,        // a file under a name of ours that this program will not act on
    Cancelled,      // the user stopped the job; everything it did is undone
    LooksNotKept,   // the looks an apply replaces cannot be kept; nothing was written
    Unfinished,     // as NotOurs, for an apply killed once files moved: its journal must stay
    NotRecovered,   // an apply killed once files moved could not be finished now; it stays
    NotUndone,      // an apply that failed once files moved could not undo them now; it stays
};

struct Error {
    ErrorKind kind;
    std::string path;    // the Windows path concerned (may be empty)
    std::string reason;  // the host's reason, e.g. strerror text
    // Unfinished, NotRecovered, NotUndone: where the files that apply set aside lie, the one copy
    // of the bitmaps it replaced (may be empty: not known).
    std::string aside = {};

    // Plain words for a message box: "<what>: <path> (<reason>)", and where
    // files were set aside.
    std::string message() const;
};

// The reason of the FileInUse an apply meets when another apply holds the
// folder: the one FileInUse that closing a program does not end.
inline constexpr const char* kAnotherApply =
    QT_TRANSLATE_NOOP("platform::Reason", "another skin is being applied to this folder");

// Short plain-words name of a kind ("Path not found", ...).
const char* describe(ErrorKind kind);

// Maps an errno value to an error of the matching kind.
Error errorFromErrno(int err, std::string path);

}  // namespace platform
