// The one window: folder browser, preview, OK / Exit and the About panel.
#pragma once

#include <functional>
#include <string>

#include <QWidget>

#include "platform/system.h"
#include "setup/skin_setup.h"

namespace controls {
class DriveList;
class DirList;
class FileList;
class ImageView;
class Picture;
class Panel;
class PushButton;
class Label;
}  // namespace controls

namespace app {

inline constexpr const char* kCaption = "QUVEX Skins";

class Fskins : public QWidget, private setup::SkinWindow {
    Q_OBJECT

  public:
    explicit Fskins(const platform::System& system, QWidget* parent = nullptr);
    ~Fskins() override;

    // Start-up before the window is first shown.
    void Form_Load();

    // Where messages go; a message box unless a test takes them.
    using MessageSink = std::function<void(const QString& text)>;
    void setMessageSink(MessageSink sink) { messages_ = std::move(sink); }

    setup::SkinSetup& skinSetup() { return setup_; }

    // Event handlers, one per control and event.
    platform::Result<void> Drive1_Change();
    void Dir1_Change();
    void Command1_Click();
    void Command2_Click();
    void Picture1_Click();
    void Picture5_Click();

  private:
    // What the skin setup may do to the window.
    platform::Result<void> selectDrive(char letter) override;
    platform::Result<void> setDirPath(const std::string& path) override;
    platform::Result<void> loadPreview(const std::string& path) override;
    platform::Result<void> probeFolder(const std::string& path) override;
    void refreshDirList() override;

    void createBrowser();
    void createAboutPanel();
    void arrangeTabOrder();
    void showMessage(const QString& text);
    void onDriveFailure(const platform::Error& error, char previous);
    void onFolderFailure(const platform::Error& error);
    void loadFaceFrom(const std::string& folder);

    const platform::System& system_;
    setup::SkinSetup setup_;
    MessageSink messages_;

    controls::DriveList* Drive1 = nullptr;
    controls::DirList* Dir1 = nullptr;
    controls::DirList* Dir2 = nullptr;
    controls::FileList* File1 = nullptr;
    controls::ImageView* Image1 = nullptr;
    controls::PushButton* Command1 = nullptr;
    controls::PushButton* Command2 = nullptr;
    controls::Picture* Picture1 = nullptr;
    controls::Panel* Frame1 = nullptr;
    controls::Picture* Picture5 = nullptr;
    controls::Picture* Picture22 = nullptr;
    controls::Label* Lang = nullptr;
    controls::Label* Label2 = nullptr;
    controls::Label* Label18 = nullptr;
    controls::Label* Label17 = nullptr;
    controls::Label* Label1 = nullptr;
};

}  // namespace app
