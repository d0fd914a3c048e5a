// The Windows machine as the program sees it on Windows (under Wine in the
// test command): the system's own drives, the process's folders, and a
// user's path too long for the names we make below it.
#include <gtest/gtest.h>

#include <string>

#include "platform/windows/system.h"

namespace {

using platform::ErrorKind;
using platform::System;

TEST(WindowsMachine, DrivesAndFoldersAreTheSystems) {
    const System system = System::fromProcess();
    ASSERT_NE(system.drives().find('C'), nullptr);
    EXPECT_TRUE(system.drives().isReady('C'));
    // Wine maps the host's root as Z:.
    EXPECT_NE(system.drives().find('Z'), nullptr);
    EXPECT_EQ(system.programDir().rfind("Z:\\", 0), 0u) << system.programDir();
    EXPECT_TRUE(system.folderExists("C:\\windows"));
    EXPECT_TRUE(system.folderExists("c:\\WINDOWS"));
}

TEST(WindowsMachine, AUsersPathTooLongForOurNamesIsRefusedNotCut) {
    const System system = System::fromProcess();
    // C:\ and one name: 3 + n characters of the host's path.
    const auto resolveName = [&](std::size_t n) {
        return system.resolve("C:\\" + std::string(n, 'a'));
    };
    ASSERT_TRUE(resolveName(190)) << "a path of 193 characters is a usable one";
    const auto refused = resolveName(240);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, ErrorKind::BadFileName);
    EXPECT_EQ(refused.error().path, "C:\\" + std::string(240, 'a'));
    EXPECT_NE(refused.error().reason.find("too long"), std::string::npos) << refused.error().reason;
}

}  // namespace
