#include <cctype>
#include <functional>
#include <future>
#include <system_error>

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include "app/accessibility.h"
#include "app/check_text.h"
#include "app/chooser_window.h"
#include "app/error_text.h"
#include "app/job_progress.h"
#include "controls/dir_list.h"
#include "controls/drive_list.h"
#include "controls/file_list.h"
#include "controls/image_view.h"
#include "controls/panel.h"
#include "controls/push_button.h"
#include "controls/status_line.h"
#include "platform/windows/winpath.h"

namespace app {

namespace {

// On a thread of its own, so that what it costs is not added to the apply's.
std::future<bool> askBeside(std::function<bool()> ask) {
    try {
        return std::async(std::launch::async, ask);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, ask);  // no thread to be had: when asked
    }
}

}  // namespace

platform::Result<void> ChooserWindow::driveChanged() {
    return dirList->setPath(std::string(1, driveList->drive()) + ":");
}

void ChooserWindow::onDriveFailure(const platform::Error& error, char previous) {
    const char letter =
        static_cast<char>(std::tolower(static_cast<unsigned char>(driveList->drive())));
    showMessage(
        tr("Drive %1: is not available.\n%2").arg(QChar::fromLatin1(letter), errorText(error)));
    // The failed change moved nothing but the drive list itself; going back
    // through a change would leave the user at the drive's current folder.
    driveList->restoreDrive(previous);
}

void ChooserWindow::onFolderFailure(const platform::Error& error) {
    // Nothing moved: the lists, OK and the preview still show the open folder.
    showMessage(tr("The folder cannot be opened.\n%1").arg(errorText(error)));
}

void ChooserWindow::showView(const setup::FolderView& view) {
    if (view.listed) fileList->showListing(view.listing.folder, view.listing.names);
    okButton->setEnabled(view.canApply());
    showCheck(view.check, view.canApply());
    // A face that does not load leaves the preview as it was.
    setup::FaceCandidates faces = view.faces;
    while (auto face = faces.next()) {
        if (previewImage->loadPicture(*face).ok()) return;
    }
}

void ChooserWindow::folderOpened() {
    showView(chooser_.openFolder(dirList->listing()));
}

platform::Result<void> ChooserWindow::runApply(const setup::BitmapListing& listing,
                                               setup::Chooser::KeepLooks keep) {
    // The listing's folder is a full path: the model made it.
    const auto folder = platform::parseWinPath(listing.folder, listing.folder);
    const QString skin = QString::fromStdString(folder ? folder->leaf() : listing.folder);
    return runWithProgress(
        this, tr("Applying %1").arg(skin),
        [&](platform::Progress& p) { return chooser_.applySkin(listing, &p, keep); }, &job_);
}

// Nothing is written until the user says so; Cancel is the safe answer.
bool ChooserWindow::askApplyWithoutLooks(const platform::Error& why) {
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kCaption),
                    tr("The look this skin replaces cannot be kept in %1 (%2), so it could not "
                       "be brought back with OK later.\nNothing has been changed yet.")
                        .arg(QString::fromStdString(why.path), QString::fromStdString(why.reason)),
                    QMessageBox::NoButton, this);
    QPushButton* apply =
        box.addButton(tr("&Apply without keeping the look"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.setAccessibleName(tr("The look cannot be kept"));
    box.exec();
    return box.clickedButton() == apply;
}

void ChooserWindow::showCheck(const setup::SkinCheck& check, bool canApply) {
    if (!canApply) {
        checkStatus->setStatus({}, {});
        return;
    }
    checkStatus->setStatus(CheckText::line(check), CheckText::full(check));
}

// Cancel is the default: a skin that differs is applied only when asked to.
bool ChooserWindow::askApplyDespiteDifferences(const setup::SkinCheck& check) {
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kCaption),
                    CheckText::question(check), QMessageBox::NoButton, this);
    QPushButton* apply = box.addButton(tr("&Apply anyway"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.setAccessibleName(tr("Bitmaps differ from the current ones"));
    nameMessageIcon(box);
    box.exec();
    return box.clickedButton() == apply;
}

bool ChooserWindow::checkBeforeApply(const setup::BitmapListing& listing) {
    // The files as they are now: they may have changed since the folder opened.
    const setup::SkinCheck check = chooser_.checkListing(listing);
    showCheck(check, true);
    if (!check.applies()) {
        showMessage(CheckText::refusal(check));
        return false;
    }
    return check.differs.empty() || askApplyDespiteDifferences(check);
}

void ChooserWindow::applySkin() {
    // The bitmaps listed when the folder was opened, not a folder only
    // highlighted since: names of one skin must not be taken from another.
    const setup::BitmapListing listing = chooser_.view().listing;
    if (!checkBeforeApply(listing)) return;
    std::future<bool> simulator = askBeside([this] { return chooser_.simulatorRunning(); });
    auto applied = runApply(listing, setup::Chooser::KeepLooks::Yes);
    if (!applied && applied.error().kind == platform::ErrorKind::LooksNotKept) {
        if (!askApplyWithoutLooks(applied.error())) return;
        applied = runApply(listing, setup::Chooser::KeepLooks::No);
    }
    if (applied) {
        // It reads its bitmaps as it starts: what it shows now stays.
        if (simulator.get()) {
            showMessage(
                tr("The skin was applied. The simulator is running: it shows the new look "
                   "once it is restarted."));
        }
        close();
        return;
    }
    reportApplyFailure(applied.error());
}

// Where the bitmaps set aside lie, for a message that must never have
// anyone remove the one record of them.
QString ChooserWindow::setAsideText(const std::string& aside) {
    return aside.empty()
               ? tr("Remove none of this program's hidden files: they may hold the bitmaps "
                    "that apply replaced.")
               : tr("The bitmaps that apply replaced are in %1, under hidden names that only "
                    "its journal records: remove none of this program's hidden files.")
                     .arg(QString::fromStdString(aside));
}

// An apply, earlier or this one, that left files moved: the bitmaps may
// not all be in place. False for any other error.
bool ChooserWindow::reportUnsettled(const platform::Error& error) {
    if (error.kind == platform::ErrorKind::Unfinished) {
        showMessage(
            tr("The skin was not applied. An earlier apply was stopped half-way and this "
               "program cannot finish or undo it, so the simulator's bitmaps may not all be "
               "in place.\n%1 is a name this program keeps its own files under, and what is "
               "there now is not one it can use (%2).\n%3")
                .arg(QString::fromStdString(error.path),
                     QCoreApplication::translate("platform::Reason", error.reason.c_str()),
                     setAsideText(error.aside)));
        return true;
    }
    if (error.kind == platform::ErrorKind::NotRecovered) {
        // Files had moved: the bitmaps are not as they were, and the journal
        // is the one record of where they went.
        showMessage(
            tr("The skin was not applied. An earlier apply was stopped half-way and this "
               "program could not finish or undo it now, so the simulator's bitmaps may not "
               "all be in place.\n%1\nRemove none of this program's hidden files: the next "
               "start tries again.")
                .arg(errorText(error)));
        return true;
    }
    if (error.kind == platform::ErrorKind::NotUndone) {
        showMessage(tr("The skin was not applied, and what it had done could not be undone, so "
                       "the simulator's bitmaps may not all be in place.\n%1\n%2 The next "
                       "apply or start puts them back.")
                        .arg(errorText(error), setAsideText(error.aside)));
        return true;
    }
    return false;
}

void ChooserWindow::reportApplyFailure(const platform::Error& error) {
    // The dialog said "Cancelling…"; the folders are as they were.
    if (error.kind == platform::ErrorKind::Cancelled) return;
    if (error.kind == platform::ErrorKind::NotConfigured) {
        showMessage(
            tr("The simulator's bitmap folder is not known, so no skin can be applied.\n"
               "Put skins.ini beside this program or install it in the simulator's "
               "skins folder."));
        return;
    }
    if (error.kind == platform::ErrorKind::NotOurs) {
        showMessage(
            tr("The skin was not applied; the simulator's bitmaps are unchanged.\n"
               "%1 is a name this program keeps its own files under, and what is "
               "there now is not one it can use (%2).\n"
               "Remove %1, then apply the skin again.")
                .arg(QString::fromStdString(error.path), QString::fromStdString(error.reason)));
        return;
    }
    if (reportUnsettled(error)) return;
    if (error.kind == platform::ErrorKind::FileInUse && !error.path.empty() &&
        error.reason != platform::kAnotherApply) {
        showMessage(tr("The skin was not applied; the simulator's bitmaps are unchanged.\n%1 is "
                       "in use by another program: close it, then apply the skin again.")
                        .arg(QString::fromStdString(error.path)));
        return;
    }
    showMessage(tr("The skin was not applied; the simulator's bitmaps are unchanged.\n%1")
                    .arg(errorText(error)));
}

void ChooserWindow::exit() {
    close();
}

void ChooserWindow::showAbout() {
    aboutPanel->setTopTwips(0);
    aboutPanel->show();
    aboutPanel->raise();
    fitProductTitle();
}

void ChooserWindow::hideAbout() {
    aboutPanel->hide();
}

}  // namespace app
