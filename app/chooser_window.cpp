#include "app/chooser_window.h"
#include "app/accessibility.h"
#include "app/face_icons.h"
#include "app/job_progress.h"
#include "app/placement.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QPalette>

#include "controls/bitmap_decode.h"
#include "controls/dir_list.h"
#include "controls/drive_list.h"
#include "controls/file_list.h"
#include "controls/image_view.h"
#include "controls/label.h"
#include "controls/panel.h"
#include "controls/picture.h"
#include "controls/push_button.h"
#include "controls/status_line.h"
#include "controls/twips.h"
#include "resources/pictures.h"

namespace app {
namespace {

// Client area as laid out, and where it sits on the screen.
constexpr int kClientLeft = 3660, kClientTop = 2760;
constexpr int kClientWidth = 7035, kClientHeight = 7500;
// Start-up shrinks the outer window to this; the frame of a classic fixed
// dialog (4 px borders, 21 px caption) is taken off to get the client area.
constexpr int kOuterWidth = 7155, kOuterHeight = 3855;
constexpr int kFrameWidth = 120, kFrameHeight = 435;

// The status line's band, between the folder list's foot and the client's.
constexpr int kStatusTop = 2895, kStatusHeight = 270;

const QColor kListBack(0xC0, 0xC0, 0xFF);
const QColor kButtonBack(0xE0, 0xE0, 0xE0);

void setBackground(QWidget* w, const QColor& colour) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, colour);
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void showBuiltInFace(controls::ImageView& view) {
    auto face = controls::decodeBitmapFile(QString::fromLatin1(resources::kFace));
    view.setPicture(face ? std::move(*face) : QImage(), resources::kFace);
}

}  // namespace

ChooserWindow::ChooserWindow(const platform::System& system, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      system_(system),
      chooser_(system) {
    setObjectName(QStringLiteral("Fskins"));
    setWindowTitle(QString::fromLatin1(kCaption));
    setWindowIcon(resources::programIcon());
    setBackground(this, Qt::white);
    const QRect client = controls::twipsRect(kClientLeft, kClientTop, kClientWidth, kClientHeight);
    setGeometry(client);
    setFixedSize(client.size());

    createBrowser();
    createAboutPanel();
    arrangeTabOrder();
    createArchiveOpening();
    makeAccessible(*this);
    driveList->setFocus();
}

ChooserWindow::~ChooserWindow() = default;

void ChooserWindow::createBrowser() {
    driveList = place(new controls::DriveList(system_, this), "Drive1", 400, 340, 2415, 315);
    setBackground(driveList, kListBack);
    dirList = place(new controls::DirList(system_, this), "Dir1", 400, 820, 2415, 2055);
    setBackground(dirList, kListBack);
    faces_ = std::make_unique<FaceIcons>(system_, *dirList);
    dirList->setListingHandler([this] { faces_->relist(); });
    dirList->setScrollHandler([this] { faces_->inView(); });

    okButton = place(new controls::PushButton(tr("&OK"), this), "Command1", 3240, 840, 855, 495);
    okButton->setBackground(kButtonBack);
    okButton->setEnabled(false);
    exitButton =
        place(new controls::PushButton(tr("&Exit"), this), "Command2", 3240, 1680, 855, 495);

    // What OK will do, under the folder list and clear of every control.
    checkStatus =
        place(new controls::StatusLine(this), "CheckStatus", 400, kStatusTop, 4500, kStatusHeight);

    previewImage = place(new controls::ImageView(system_, this), "Image1", 5000, 140, 1500, 3000);
    previewImage->setStretch(true);

    // Never shown and never asked: the file list shows the bitmaps OK
    // applies, as the chooser listed them; the second folder list is empty.
    fileList = place(new controls::FileList(system_, this, controls::FileList::Start::Empty),
                     "File1", 9500, 340, 2100, 2595);
    fileList->setPattern(std::string(setup::kBitmapPattern));
    setBackground(fileList, kListBack);
    fileList->hide();
    hiddenDirList = place(new controls::DirList(system_, this, controls::DirList::Start::Empty),
                          "Dir2", 9000, 5000, 2415, 2055);
    setBackground(hiddenDirList, kListBack);
    hiddenDirList->hide();

    driveList->setChangeHandler([this] { return driveChanged(); });
    driveList->setUserFailureHandler(
        [this](const platform::Error& e, char previous) { onDriveFailure(e, previous); });
    dirList->setOpenFailureHandler([this](const platform::Error& e) { onFolderFailure(e); });
    connect(okButton, &QPushButton::clicked, this, &ChooserWindow::applySkin);
    connect(exitButton, &QPushButton::clicked, this, &ChooserWindow::exit);
}

void ChooserWindow::arrangeTabOrder() {
    QWidget* order[] = {driveList,    dirList,         okButton,         exitButton,
                        aboutPicture, portraitPicture, closeAboutPicture};
    for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void ChooserWindow::start() {
    setFixedSize(controls::twips(kOuterWidth - kFrameWidth),
                 controls::twips(kOuterHeight - kFrameHeight));
    const setup::Folders& folders = chooser_.start();
    faces_->setBitmapFolder(folders.bitmaps);

    // The lists move to where the chooser says, the drive first, before the
    // directory list reports its changes: what they pass through is only
    // noted, so each folder is read once and the face decoded once.
    std::vector<std::string> passed;
    auto note = [&] {
        if (!dirList->path().empty() && (passed.empty() || passed.back() != dirList->path())) {
            passed.push_back(dirList->path());
        }
    };
    note();
    platform::ignoreFailure(driveList->setDrive(folders.listStart.front()));
    note();
    platform::ignoreFailure(dirList->setPath(folders.listStart));
    note();
    dirList->setChangeHandler([this] { folderOpened(); });
    showView(chooser_.startView(passed, dirList->listing()));

    if (chooser_.skinPackDue()) {
        // Without a pack there is nothing to unpack and nothing to say; a
        // cancelled one is unpacked again at the next start.
        platform::ignoreFailure(runWithProgress(
            nullptr, tr("Unpacking %1").arg(QString::fromLatin1(setup::kSkinPack)),
            [this](platform::Progress& p) { return chooser_.unpackSkinPack(&p); }, &job_));
        dirList->refresh();
    }
    // The built-in face is only for a start-up that found no picture; decoding
    // it up front would cost start-up time for a picture nobody sees.
    if (previewImage->source().empty()) showBuiltInFace(*previewImage);
    // The folder list may not have moved, and the bitmap folder is known now.
    faces_->relist();
    removeArchiveLeftoversLater();
}

void ChooserWindow::closeEvent(QCloseEvent* event) {
    if (job_ == nullptr) return QWidget::closeEvent(event);
    event->ignore();
    job_->requestCancel();
}

void ChooserWindow::showMessage(const QString& text) {
    if (messages_) {
        messages_(text);
        return;
    }
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kCaption), text, QMessageBox::Ok,
                    this);
    nameMessageIcon(box);
    box.exec();
}

}  // namespace app
