// What assistive technology gets from our controls: roles, names, the Press
// action of clickable pictures and the folder rows' text. Focus events need a
// live accessibility bridge, which the offscreen platform has not; the
// end-to-end run checks them.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "controls/dir_list.h"
#include "controls/dir_model.h"
#include "controls/drive_list.h"
#include "controls/image_view.h"
#include "controls/panel.h"
#include "controls/picture.h"
#include "tests/support/prefix_fixture.h"

namespace {

using qs_test::TempPrefix;

// Qt creates the interface on first request and keeps it in its own cache, so callers must not
// delete it. Null means the object has none.
QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// A shown, active window with the controls on it.
class Shown : public ::testing::Test {
  protected:
    // GoogleTest's ASSERT macros return from the function and cannot be used in a constructor, so
    // the waits are EXPECTs: a failure is recorded, but the test body still runs.
    Shown() {
        window_.resize(400, 300);
        window_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_));
        window_.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window_));
    }
    // Parent of the widgets the tests create with new, which it deletes when the fixture goes.
    QWidget window_;
};

// The two pictures differ only in that one has a receiver connected to clicked. That alone must
// turn the role from Graphic into Button and offer the press action.
TEST_F(Shown, APictureSomeoneClicksIsAButtonWhosePressClicksIt) {
    auto* clickable = new controls::Picture(&window_);
    auto* portrait = new controls::Picture(&window_);
    int clicks = 0;
    // Connected before the interface is asked for its role, since the connection is what makes the
    // picture a button.
    QObject::connect(clickable, &controls::Picture::clicked, [&clicks] { ++clicks; });

    QAccessibleInterface* button = accessible(clickable);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->role(), QAccessible::Button);
    ASSERT_NE(button->actionInterface(), nullptr);
    EXPECT_TRUE(button->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    // Goes the way a screen reader would, without a mouse event from the test; exactly one click
    // must come out.
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);

    QAccessibleInterface* image = accessible(portrait);
    EXPECT_EQ(image->role(), QAccessible::Graphic);
    // The plain picture has an action interface as well, so the check is that press is not among
    // its actions.
    EXPECT_FALSE(image->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
}

TEST_F(Shown, PanelIsANamedPaneAndItsPicturesItsChildren) {
    auto* panel = new controls::Panel(&window_);
    panel->setAccessibleName(QStringLiteral("About it"));
    auto* close = new controls::Picture(panel);
    QAccessibleInterface* pane = accessible(panel);
    EXPECT_EQ(pane->role(), QAccessible::Pane);
    EXPECT_EQ(pane->text(QAccessible::Name), QStringLiteral("About it"));
    // Index 0 makes the picture the pane's first child; -1 would mean the pane does not know it.
    EXPECT_EQ(pane->indexOfChild(accessible(close)), 0);
}

// C:\quvex\skins\{blue,red}; the process runs in C:\quvex\skins.
class WithFolders : public Shown {
  protected:
    WithFolders() : system_(makeSystem(prefix_)) {}

    // Static because it runs while system_ is still being constructed; it needs only the prefix.
    // The folders are in place before the System is made.
    static platform::System makeSystem(const TempPrefix& prefix) {
        const auto c = prefix.root('c');
        for (const char* skin : {"blue", "red"}) TempPrefix::makeFolder(c / "quvex/skins" / skin);
        TempPrefix::writeBmp(c / "quvex/skins/blue/face.bmp", 4, 8, 0x0000FF);
        TempPrefix::makeFolder(prefix.root('d'));
        // The working folder is where a new DirList opens, so it decides which rows the folder
        // test sees.
        return prefix.system(c / "quvex/skins");
    }

    // Must stay declared above system_: members are initialised in this order, and makeSystem()
    // uses the prefix.
    TempPrefix prefix_;
    platform::System system_;
};

TEST_F(WithFolders, FolderRowsReadAsFullPathsAndWhatTheyAreToTheOpenFolder) {
    controls::DirList list(system_);
    const QAbstractItemModel* model = list.model();
    struct Row {
        const char* text;
        const char* description;
    };
    // The list runs from the drive's root down to the open folder and then through its subfolders:
    // two parents, the open one and two skins make five rows. The text alone does not tell these
    // apart, so the description does.
    const Row rows[] = {{"C:\\", "parent folder"},
                        {"C:\\quvex", "parent folder"},
                        {"C:\\quvex\\skins", "open folder"},
                        {"C:\\quvex\\skins\\blue", "subfolder"},
                        {"C:\\quvex\\skins\\red", "subfolder"}};
    // Fatal on purpose: the loop indexes rows by the model's count and would read past the array
    // if the model had more.
    ASSERT_EQ(model->rowCount(), static_cast<int>(std::size(rows)));
    for (int i = 0; i < model->rowCount(); ++i) {
        const QModelIndex index = model->index(i, 0);
        SCOPED_TRACE(rows[i].text);
        EXPECT_EQ(index.data(Qt::AccessibleTextRole).toString(), QString::fromLatin1(rows[i].text));
        EXPECT_EQ(index.data(Qt::AccessibleDescriptionRole).toString(),
                  QString::fromLatin1(rows[i].description));
    }
}

TEST_F(WithFolders, PreviewIsAnImageDescribedByTheFileShown) {
    controls::ImageView view(system_);
    EXPECT_EQ(accessible(&view)->role(), QAccessible::Graphic);
    // Fatal as well, because the failed load further down is only meaningful with a picture
    // already shown.
    ASSERT_TRUE(view.loadPicture("C:\\quvex\\skins\\blue\\face.bmp").ok());
    EXPECT_EQ(accessible(&view)->text(QAccessible::Description),
              QStringLiteral("C:\\quvex\\skins\\blue\\face.bmp"));
    // A failed load leaves the picture, so the description too.
    EXPECT_FALSE(view.loadPicture("C:\\quvex\\skins\\red\\none.bmp").ok());
    // The red folder exists but holds no such file, so the description must still name the blue
    // one.
    EXPECT_EQ(view.accessibleDescription(), QStringLiteral("C:\\quvex\\skins\\blue\\face.bmp"));
}

TEST_F(WithFolders, DriveListKeepsItsNameAndSaysTheDriveAsItsValue) {
    controls::DriveList drives(system_);
    QAccessibleInterface* box = accessible(&drives);
    EXPECT_EQ(box->role(), QAccessible::ComboBox);
    // Unnamed, it says its drive, as Qt's own does.
    EXPECT_EQ(box->text(QAccessible::Name), drives.currentText());
    // Once a name is set it must stay put when the drive changes; the current drive is then read
    // from the value.
    drives.setAccessibleName(QStringLiteral("Drive"));
    EXPECT_EQ(box->text(QAccessible::Name), QStringLiteral("Drive"));
    ASSERT_TRUE(drives.setDrive('d').ok());
    EXPECT_EQ(box->text(QAccessible::Value), drives.currentText());
    // The entry's text begins with the lower-case letter; only the beginning is compared, as more
    // may follow it.
    EXPECT_TRUE(box->text(QAccessible::Value).startsWith(QStringLiteral("d:")));
    // The single child is the list's view, through which the entries can be reached from the box.
    EXPECT_EQ(box->childCount(), 1);
    EXPECT_EQ(box->child(0)->object(), drives.view());
}

}  // namespace
