// Drive list: selection by code and by the user, the change handler's result,
// and going back after a failed user selection.
#include "controls/drive_list.h"

#include <gtest/gtest.h>

#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/prefix_fixture.h"

namespace {

using controls::DriveList;
using platform::Error;
using platform::ErrorKind;
using qs_test::TempPrefix;

// Drives C: and D: (ready), E: (not ready) and Z: (the host root); the
// process runs on D:.
class DriveListTest : public ::testing::Test {
  protected:
    DriveListTest() : system_(prefix_.system(prefix_.root('d'))), list_(system_) {
        // Set after list_ has made its first selection, so seen_ starts empty. The drive is noted
        // before the handler may fail, which lets seen_ record failed selections too.
        list_.setChangeHandler([this]() -> platform::Result<void> {
            seen_.push_back(list_.drive());
            if (failOn_.find(list_.drive()) != std::string::npos) {
                return Error{ErrorKind::DeviceUnavailable, std::string(1, list_.drive()) + ":\\",
                             "not ready"};
            }
            return {};
        });
    }

    // system_ needs prefix_ and list_ needs system_, so this order must stay. The handler reads
    // the two strings below, which exist by the time the constructor body sets it.
    TempPrefix prefix_;
    platform::System system_;
    DriveList list_;
    std::string failOn_;  // drives whose change handler fails
    std::string seen_;    // drive shown each time the handler ran
};

TEST_F(DriveListTest, ListsTheDrivesAndSelectsTheCurrentOne) {
    ASSERT_EQ(list_.count(), 4);
    EXPECT_EQ(list_.itemText(0), "c: [drive_c]");
    EXPECT_EQ(list_.itemText(1), "d: [drive_d]");
    EXPECT_EQ(list_.itemText(2), "e:");  // not ready: no root to name
    // The host's root, named by its folder.
    EXPECT_EQ(list_.itemText(3),
              "z: [" + QString::fromStdWString(prefix_.dir().root_path().wstring()) + "]");
    EXPECT_EQ(list_.drive(), 'D');
}

// An empty failOn lets the handler succeed; an empty handlerRuns means it must not run at all.
struct SetDriveCase {
    const char* name;
    char letter;
    const char* failOn;
    char driveAfter;
    const char* handlerRuns;  // drives the handler saw
    std::optional<ErrorKind> error;
};

class DriveListSetDrive : public DriveListTest,
                          public ::testing::WithParamInterface<SetDriveCase> {};

TEST_P(DriveListSetDrive, RunsTheHandlerOnAChangeAndReturnsItsResult) {
    const SetDriveCase& c = GetParam();
    failOn_ = c.failOn;
    auto result = list_.setDrive(c.letter);
    EXPECT_EQ(result.ok(), !c.error);
    // The error is read only from a result that failed, so a wrong success is reported by the
    // check above and nothing more.
    if (c.error && !result.ok()) {
        EXPECT_EQ(result.error().kind, *c.error);
    }
    EXPECT_EQ(list_.drive(), c.driveAfter);
    EXPECT_EQ(seen_, c.handlerRuns);
}

// Each case starts on D:. With E the handler runs and fails, and setDrive() returns that error but
// leaves E: selected: code gets no automatic way back. Q and 1 match no entry, so they fail before
// the handler runs.
const SetDriveCase kSetDriveCases[] = {
    {"OtherDrive", 'C', "", 'C', "C", {}},
    {"LowerCaseLetter", 'z', "", 'Z', "Z", {}},
    {"SameDriveNoEvent", 'd', "", 'D', "", {}},
    {"HandlerFailsSelectionStays", 'E', "E", 'E', "E", ErrorKind::DeviceUnavailable},
    {"UnknownLetterChangesNothing", 'Q', "", 'D', "", ErrorKind::PathNotFound},
    {"NotALetter", '1', "", 'D', "", ErrorKind::PathNotFound},
};

INSTANTIATE_TEST_SUITE_P(Cases, DriveListSetDrive, ::testing::ValuesIn(kSetDriveCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The rows are c, d, e, z, so one Up from D: selects C:.
TEST_F(DriveListTest, UserSelectionRunsTheHandler) {
    int failures = 0;
    list_.setUserFailureHandler([&](const Error&, char) { ++failures; });
    QTest::keyClick(&list_, Qt::Key_Up);  // D: -> C:
    EXPECT_EQ(list_.drive(), 'C');
    EXPECT_EQ(seen_, "C");
    EXPECT_EQ(failures, 0);
}

// Going back is left to the failure handler, which is given the drive selected before. Its
// setDrive('D') is a change from E: and so runs the change handler again, hence "ED" in seen_.
TEST_F(DriveListTest, FailedUserSelectionCanGoBackFromTheFailureHandler) {
    failOn_ = "E";
    std::vector<std::pair<ErrorKind, char>> failures;
    list_.setUserFailureHandler([&](const Error& error, char previous) {
        failures.emplace_back(error.kind, previous);
        // The failed drive is still selected when the failure handler is called.
        EXPECT_EQ(list_.drive(), 'E');
        EXPECT_TRUE(list_.setDrive(previous).ok());
    });
    QTest::keyClick(&list_, Qt::Key_Down);  // D: -> E:
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], std::make_pair(ErrorKind::DeviceUnavailable, 'D'));
    EXPECT_EQ(list_.drive(), 'D');
    EXPECT_EQ(seen_, "ED");

    // The list works as before afterwards.
    QTest::keyClick(&list_, Qt::Key_Up);
    // Up leads from D: to C:, which shows that the list's own row went back as well; from E: it
    // would have led to D:.
    EXPECT_EQ(list_.drive(), 'C');
    EXPECT_EQ(seen_, "EDC");
    EXPECT_EQ(failures.size(), 1u);
}

// The caller already has the error as the result, so it must not be reported a second time through
// the handler.
TEST_F(DriveListTest, CodeSelectionNeverCallsTheUserFailureHandler) {
    failOn_ = "C";
    int failures = 0;
    list_.setUserFailureHandler([&](const Error&, char) { ++failures; });
    EXPECT_FALSE(list_.setDrive('C').ok());
    EXPECT_EQ(failures, 0);
}

}  // namespace
