// Skins from archives: a drop on the window or Ctrl+O and its file dialog.
// The chooser adds them on a worker, as one job however many were given;
// the window says what was refused and opens the first new skin, so one
// more key (OK has the focus) applies it.
#include <cctype>
#include <future>
#include <system_error>

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QShortcut>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include "app/chooser_window.h"
#include "app/error_text.h"
#include "app/job_progress.h"
#include "controls/dir_list.h"
#include "controls/drive_list.h"
#include "controls/push_button.h"
#include "platform/windows/winpath.h"

namespace app {
namespace {

// The local ZIP files among what is dragged; anything else is not ours.
QStringList droppedArchives(const QMimeData* data) {
    QStringList paths;
    if (data == nullptr || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty() && path.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive))
            paths.push_back(path);
    }
    return paths;
}

// What the progress dialog says it is doing.
QString addingTitle(const std::vector<std::string>& archives) {
    if (archives.size() != 1) {
        return ChooserWindow::tr("Adding %n skin archives", nullptr,
                                 static_cast<int>(archives.size()));
    }
    // The archives are full paths: the window made them from the host's.
    const auto one = platform::parseWinPath(archives.front(), archives.front());
    return ChooserWindow::tr("Adding %1")
        .arg(QString::fromStdString(one ? one->leaf() : archives.front()));
}

}  // namespace

void ChooserWindow::createArchiveOpening() {
    setAcceptDrops(true);
    auto* open = new QShortcut(QKeySequence::Open, this);
    open->setObjectName(QStringLiteral("OpenArchive"));
    connect(open, &QShortcut::activated, this, &ChooserWindow::openArchiveDialog);
}

// Once the window is up: a killed unpacking may have left a large tree, and
// start-up reads nothing it does not show. Off the window's thread, so a
// stalled medium or whatever lies in the skins folder never holds the
// window; an add of skins waits for it first.
void ChooserWindow::removeArchiveLeftoversLater() {
    QTimer::singleShot(0, this, [this] {
        try {
            leftovers_ =
                std::async(std::launch::async, [this] { chooser_.removeArchiveLeftovers(); });
        } catch (const std::system_error&) {
            chooser_.removeArchiveLeftovers();  // no thread to be had: here, as before
        }
    });
}

// While a job runs nothing more is taken, so the pointer says no.
void ChooserWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (job_ == nullptr && !droppedArchives(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

// Said again on every move, whatever the platform assumes from the enter.
void ChooserWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (job_ == nullptr && !droppedArchives(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void ChooserWindow::dropEvent(QDropEvent* event) {
    const QStringList archives = droppedArchives(event->mimeData());
    if (job_ != nullptr || archives.isEmpty()) return;
    event->acceptProposedAction();
    addSkinArchives(archives);
}

void ChooserWindow::openArchiveDialog() {
    QFileDialog dialog(this, tr("Add skins from ZIP archives"));
    dialog.setObjectName(QStringLiteral("ArchiveDialog"));
    dialog.setAccessibleName(tr("Add skins from ZIP archives"));
    // Windows users know its own dialog, with their places and Explorer's
    // views; elsewhere Qt's own: the same keys and names on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog,
                     QGuiApplication::platformName() != QLatin1String("windows"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters({tr("Skin archives (*.zip *.ZIP *.Zip)"), tr("All files (*)")});
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    dialog.setDirectory(QDir(downloads).exists() ? downloads : QDir::homePath());
    if (dialog.exec() == QDialog::Accepted) addSkinArchives(dialog.selectedFiles());
}

void ChooserWindow::addSkinArchives(const QStringList& hostPaths) {
    // One job at a time: what comes while one runs is not taken.
    if (job_ != nullptr || hostPaths.isEmpty()) return;
    QStringList refused;
    std::vector<std::string> archives;
    for (const QString& host : hostPaths) {
        const std::string win = system_.windowsPath(host.toStdString());
        if (win.empty()) {
            const platform::Error nowhere{platform::ErrorKind::PathNotFound, host.toStdString(),
                                          tr("no drive holds it").toStdString()};
            refused.push_back(errorText(nowhere));
        } else {
            archives.push_back(win);
        }
    }
    setup::AddedArchives added;
    if (!archives.empty()) {
        // Written by the worker, read here once it has ended.
        auto ran = runWithProgress(
            this, addingTitle(archives),
            [&](platform::Progress& p) -> platform::Result<void> {
                if (leftovers_.valid()) leftovers_.wait();
                auto r = chooser_.addSkinArchives(archives, &p);
                if (!r) return r.error();
                added = std::move(*r);
                return {};
            },
            &job_);
        // Cancelled: the skins folder is as it was, and the user knows.
        if (!ran && ran.error().kind == platform::ErrorKind::Cancelled) return;
        if (!ran) refused.push_back(errorText(ran.error()));
    }
    for (const platform::Error& e : added.refused) refused.push_back(errorText(e));
    if (!added.skins.empty()) openNewSkin(added.skins.front());
    if (!refused.isEmpty()) {
        showMessage(
            tr("These skin archives were not added:\n%1").arg(refused.join(QLatin1Char('\n'))));
    }
}

void ChooserWindow::openNewSkin(const std::string& folder) {
    if (folder.empty()) return;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(folder.front())));
    if (driveList->drive() != letter) platform::ignoreFailure(driveList->setDrive(letter));
    auto opened = dirList->setPath(folder);
    if (!opened) {
        onFolderFailure(opened.error());
        return;
    }
    // Opening ran the change handler: the file list, OK and the preview
    // show the new skin, and one key applies it.
    if (okButton->isEnabled()) okButton->setFocus(Qt::OtherFocusReason);
}

}  // namespace app
