// The one window: folder browser, preview, OK / Exit and the About panel. It
// builds the controls, forwards their events to the chooser and shows what
// the chooser answers.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QStringList>
#include <QWidget>

#include "platform/windows/system.h"
#include "setup/chooser.h"

namespace controls {
class DriveList;
class DirList;
class FileList;
class ImageView;
class Picture;
class Panel;
class PushButton;
class Label;
class StatusLine;
}  // namespace controls

namespace app {

class FaceIcons;

// untranslated: the program's name, the same in every language.
inline constexpr const char* kCaption = "QUVEX Skins";

class ChooserWindow : public QWidget {
    Q_OBJECT

  public:
    explicit ChooserWindow(const platform::System& system, QWidget* parent = nullptr);
    ~ChooserWindow() override;

    // Start-up before the window is first shown: finds the simulator's
    // folders, opens the lists there, shows the face, unpacks the skin pack.
    void start();

    // Where messages go; a message box unless a test takes them.
    using MessageSink = std::function<void(const QString& text)>;
    void setMessageSink(MessageSink sink) { messages_ = std::move(sink); }

    const setup::Chooser& chooser() const { return chooser_; }

    // What the controls' events do.
    platform::Result<void> driveChanged();
    void folderOpened();
    void applySkin();
    void exit();
    void showAbout();
    void hideAbout();

    // Adds the skins of ZIP archives given by host path, dropped or picked
    // with Ctrl+O: a message names each archive refused and why, and the
    // directory list opens the first new skin with OK focused.
    void addSkinArchives(const QStringList& hostPaths);
    // Ctrl+O: the file dialog for skin archives.
    void openArchiveDialog();

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // While a job runs, the close box asks it to stop instead.
    void closeEvent(QCloseEvent* event) override;

  private:
    void createArchiveOpening();
    void removeArchiveLeftoversLater();
    void openNewSkin(const std::string& folder);
    void createBrowser();
    void createAboutPanel();
    void fitProductTitle();
    void arrangeTabOrder();
    void showMessage(const QString& text);
    platform::Result<void> runApply(const setup::BitmapListing& listing,
                                    setup::Chooser::KeepLooks keep);
    bool askApplyWithoutLooks(const platform::Error& why);
    // The check before OK: false when OK stops there (refused, or the user
    // said Cancel to the differences).
    bool checkBeforeApply(const setup::BitmapListing& listing);
    bool askApplyDespiteDifferences(const setup::SkinCheck& check);
    void showCheck(const setup::SkinCheck& check, bool canApply);
    void reportApplyFailure(const platform::Error& error);
    bool reportUnsettled(const platform::Error& error);
    static QString setAsideText(const std::string& aside);
    void onDriveFailure(const platform::Error& error, char previous);
    void onFolderFailure(const platform::Error& error);
    // The file list, OK and the preview as the chooser answered.
    void showView(const setup::FolderView& view);

    const platform::System& system_;
    setup::Chooser chooser_;
    MessageSink messages_;
    platform::Progress* job_ = nullptr;  // the running job's record, if any
    std::unique_ptr<FaceIcons> faces_;   // stopped before the lists go

    controls::DriveList* driveList = nullptr;
    controls::DirList* dirList = nullptr;
    controls::DirList* hiddenDirList = nullptr;
    controls::FileList* fileList = nullptr;
    controls::StatusLine* checkStatus = nullptr;
    controls::ImageView* previewImage = nullptr;
    controls::PushButton* okButton = nullptr;
    controls::PushButton* exitButton = nullptr;
    controls::Picture* aboutPicture = nullptr;
    controls::Panel* aboutPanel = nullptr;
    controls::Picture* closeAboutPicture = nullptr;
    controls::Picture* portraitPicture = nullptr;
    controls::Label* productLabel = nullptr;
    controls::Label* versionLabel = nullptr;
    // What a killed unpacking left, removed off the window's thread; last, so
    // it is waited for before the chooser goes.
    std::future<void> leftovers_;
};

}  // namespace app
