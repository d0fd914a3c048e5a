#include "app/fskins.h"
#include "app/placement.h"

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

Fskins::Fskins(const platform::System& system, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      system_(system),
      setup_(system, *this) {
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
    Drive1->setFocus();
}

Fskins::~Fskins() = default;

void Fskins::createBrowser() {
    Drive1 = place(new controls::DriveList(system_, this), "Drive1", 400, 340, 2415, 315);
    setBackground(Drive1, kListBack);
    Dir1 = place(new controls::DirList(system_, this), "Dir1", 400, 820, 2415, 2055);
    setBackground(Dir1, kListBack);

    Command1 = place(new controls::PushButton(QStringLiteral("&OK"), this), "Command1", 3240, 840,
                     855, 495);
    Command1->setBackground(kButtonBack);
    Command1->setEnabled(false);
    Command2 = place(new controls::PushButton(QStringLiteral("&Exit"), this), "Command2", 3240,
                     1680, 855, 495);

    Image1 = place(new controls::ImageView(system_, this), "Image1", 5000, 140, 1500, 3000);
    Image1->setStretch(true);

    // Helpers that are never shown: the bitmap list and the folder probe.
    File1 = place(new controls::FileList(system_, this), "File1", 9500, 340, 2100, 2595);
    File1->setPattern("*.bmp");
    setBackground(File1, kListBack);
    File1->hide();
    Dir2 = place(new controls::DirList(system_, this), "Dir2", 9000, 5000, 2415, 2055);
    setBackground(Dir2, kListBack);
    Dir2->hide();

    Drive1->setChangeHandler([this] { return Drive1_Change(); });
    Drive1->setUserFailureHandler(
        [this](const platform::Error& e, char previous) { onDriveFailure(e, previous); });
    Dir1->setChangeHandler([this] { Dir1_Change(); });
    Dir1->setOpenFailureHandler([this](const platform::Error& e) { onFolderFailure(e); });
    connect(Command1, &QPushButton::clicked, this, &Fskins::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Fskins::Command2_Click);
}

void Fskins::arrangeTabOrder() {
    QWidget* order[] = {Drive1, Dir1, Command1, Command2, Picture1, Picture22, Picture5};
    for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void Fskins::Form_Load() {
    // The lists were created on the working folder; bring the bitmap list and
    // OK in line with it before anything moves them.
    Dir1_Change();
    setFixedSize(controls::twips(kOuterWidth - kFrameWidth),
                 controls::twips(kOuterHeight - kFrameHeight));
    setup_.ReadSkinSettings();
    setup_.UnpackSkinPack();
    // The built-in face is only for a start-up that found no picture; decoding
    // it up front would cost start-up time for a picture nobody sees.
    if (Image1->source().empty()) showBuiltInFace(*Image1);
}

void Fskins::showMessage(const QString& text) {
    if (messages_) {
        messages_(text);
        return;
    }
    QMessageBox::warning(this, QString::fromLatin1(kCaption), text);
}

platform::Result<void> Fskins::selectDrive(char letter) {
    return Drive1->setDrive(letter);
}

platform::Result<void> Fskins::setDirPath(const std::string& path) {
    return Dir1->setPath(path);
}

platform::Result<void> Fskins::loadPreview(const std::string& path) {
    return Image1->loadPicture(path);
}

platform::Result<void> Fskins::probeFolder(const std::string& path) {
    return Dir2->setPath(path);
}

void Fskins::refreshDirList() {
    Dir1->refresh();
}

}  // namespace app
