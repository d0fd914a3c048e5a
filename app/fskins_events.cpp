#include <cctype>

#include "app/fskins.h"
#include "controls/dir_list.h"
#include "controls/drive_list.h"
#include "controls/file_list.h"
#include "controls/image_view.h"
#include "controls/panel.h"
#include "controls/push_button.h"

namespace app {

platform::Result<void> Fskins::Drive1_Change() {
    return Dir1->setPath(std::string(1, Drive1->drive()) + ":");
}

void Fskins::onDriveFailure(const platform::Error& error, char previous) {
    const char letter =
        static_cast<char>(std::tolower(static_cast<unsigned char>(Drive1->drive())));
    showMessage(tr("Drive %1: is not available.\n%2")
                    .arg(QChar::fromLatin1(letter), QString::fromStdString(error.message())));
    // The failed change moved nothing but the drive list itself; going back
    // through a change would leave the user at the drive's current folder.
    Drive1->restoreDrive(previous);
}

void Fskins::onFolderFailure(const platform::Error& error) {
    // Nothing moved: the lists, OK and the preview still show the open folder.
    showMessage(
        tr("The folder cannot be opened.\n%1").arg(QString::fromStdString(error.message())));
}

void Fskins::loadFaceFrom(const std::string& folder) {
    // An unknown bitmap folder must not turn into the root of the current drive.
    if (folder.empty()) return;
    platform::ignoreFailure(Image1->loadPicture(folder + "\\ti59-6.bmp"));
}

void Fskins::Dir1_Change() {
    platform::ignoreFailure(File1->setPath(Dir1->path()));
    if (File1->listCount() > 0) {
        Command1->setEnabled(true);
        loadFaceFrom(File1->path());
    } else {
        Command1->setEnabled(false);
        loadFaceFrom(setup_.BmpDir);
    }
}

void Fskins::Command1_Click() {
    if (setup_.BmpDir.empty()) {
        showMessage(
            tr("The simulator's bitmap folder is not known, so no skin can be applied.\n"
               "Put skins.ini beside this program or install it in the simulator's "
               "skins folder."));
        return;
    }
    // Copy from the folder whose bitmaps are listed, not a folder that was
    // only highlighted since: names of one skin must not be taken from another.
    setup_.SkinsDir = File1->path();
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(File1->listCount()));
    for (int i = 0; i < File1->listCount(); ++i) names.push_back(File1->name(i));

    auto copied = system_.copyFilesAllOrNothing(setup_.SkinsDir, names, setup_.BmpDir);
    if (!copied) {
        showMessage(tr("The skin was not applied; the simulator's bitmaps are unchanged.\n%1")
                        .arg(QString::fromStdString(copied.error().message())));
        return;
    }
    close();
}

void Fskins::Command2_Click() {
    close();
}

void Fskins::Picture1_Click() {
    Frame1->setTopTwips(0);
    Frame1->show();
    Frame1->raise();
}

void Fskins::Picture5_Click() {
    Frame1->hide();
}

}  // namespace app
