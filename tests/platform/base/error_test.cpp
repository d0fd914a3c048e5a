/*
 * Checks how a failure becomes text and where it is sent. errorFromErrno turns a host error number
 * into an Error holding a kind, a path and a reason, message() joins those into one line, and
 * reportFailure passes a caption and an Error to the reporter that setFailureReporter installed
 * last. Installing one returns the one before it, which is how a test puts things back.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/failure.h"

namespace {

using platform::ErrorKind;

TEST(ErrorFromErrno, MapsHostErrorsToKinds) {
    const std::vector<std::pair<int, ErrorKind>> rows = {
        {ENOENT, ErrorKind::FileNotFound},
        {ENOTDIR, ErrorKind::PathNotFound},
        {EACCES, ErrorKind::PermissionDenied},
        {EPERM, ErrorKind::PermissionDenied},
        {EROFS, ErrorKind::PermissionDenied},
        {ENOSPC, ErrorKind::DiskFull},
#ifdef EDQUOT  // not in every C runtime (MinGW)
        {EDQUOT, ErrorKind::DiskFull},
#endif
        {ETXTBSY, ErrorKind::FileInUse},
        {EBUSY, ErrorKind::FileInUse},
        {ENAMETOOLONG, ErrorKind::BadFileName},
        {EILSEQ, ErrorKind::BadFileName},
        {ENXIO, ErrorKind::DeviceUnavailable},
        {ENODEV, ErrorKind::DeviceUnavailable},
#ifdef ENOMEDIUM
        {ENOMEDIUM, ErrorKind::DeviceUnavailable},
#endif
        {EEXIST, ErrorKind::AlreadyExists},
        {EIO, ErrorKind::IoError},
    };
    for (const auto& [err, kind] : rows) {
        const platform::Error e = platform::errorFromErrno(err, "C:\\x");
        EXPECT_EQ(e.kind, kind) << "errno " << err;
        EXPECT_EQ(e.path, "C:\\x");
        // Only the presence of a reason is checked, so its wording may differ between hosts.
        EXPECT_FALSE(e.reason.empty());
    }
}

TEST(ErrorMessage, NamesWhatPathAndWhy) {
    const platform::Error e{ErrorKind::DiskFull, "D:\\bmps\\a.bmp", "No space left on device"};
    EXPECT_EQ(e.message(), "Disk full: D:\\bmps\\a.bmp (No space left on device)");
    // An empty path drops the colon and an empty reason drops the parentheses, leaving the kind's
    // text alone.
    const platform::Error bare{ErrorKind::BadArchive, "", ""};
    EXPECT_EQ(bare.message(), "Bad archive");
}

TEST(FailureReport, GoesToTheInstalledReporterAndCanBeRestored) {
    std::vector<std::string> seen;
    auto previous =
        platform::setFailureReporter([&](const std::string& caption, const platform::Error& e) {
            seen.push_back(caption + "|" + e.message());
        });
    platform::reportFailure("Skins", {ErrorKind::FileNotFound, "C:\\a", ""});
    // Restored before the assertions: the reporter holds a reference to seen, and a failed
    // ASSERT_EQ returns at once, which would leave it installed after seen is gone.
    auto mine = platform::setFailureReporter(previous);
    ASSERT_EQ(seen, std::vector<std::string>{"Skins|File not found: C:\\a"});
    EXPECT_TRUE(static_cast<bool>(mine));
}

}  // namespace
