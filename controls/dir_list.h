// A directory list: the ancestors of the open folder, the open folder and its
// subfolders, indented, with folder icons. At creation it shows the process's
// current folder (unless made empty).
//
// List index, as users of such lists know it: the open folder is -1, its
// parent -2, and so on up to the root; subfolders are 0..subfolderCount()-1.
// A single click or the arrow, Home, End and page keys only move the
// highlight; a double-click or Enter opens the highlighted entry.
//
// Changing the open folder (setPath() or opening an entry) rebuilds the list,
// highlights the open folder and runs the change handler before returning.
// Setting the folder already shown (names compared without regard to case)
// raises no change event and re-reads nothing; it only puts the highlight
// back on the open folder.
//
// To assistive technology it announces focus only while it has the keyboard
// focus: moving the highlight from elsewhere (a drive change) says nothing,
// and taking the focus announces the highlighted folder.
#pragma once

#include <QListView>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/result.h"
#include "platform/windows/system.h"

namespace controls {

class DirModel;

class DirList : public QListView {
    Q_OBJECT
  public:
    using ChangeHandler = std::function<void()>;
    using OpenFailureHandler = std::function<void(const platform::Error&)>;

    // A list made empty shows nothing until setPath().
    enum class Start { CurrentFolder, Empty };
    DirList(const platform::System& system, QWidget* parent = nullptr,
            Start start = Start::CurrentFolder);

    // The open folder: "C:\quvex\skins", or "C:\" for a root. Folder names as
    // they are on disk.
    std::string path() const;

    // Opens a folder given as any Windows path, relative ones against the
    // process's current folder. A bare drive ("D:") opens that drive's current
    // folder. A folder that does not exist or cannot be read fails and
    // changes nothing.
    platform::Result<void> setPath(std::string_view path);

    int listIndex() const;                       // the highlighted entry
    void setListIndex(int listIndex);            // moves the highlight only
    std::string entryPath(int listIndex) const;  // "" outside the list
    int subfolderCount() const;
    // The open folder as it was last listed: its subfolders, files and
    // hidden entries, one listing for whoever needs them.
    const platform::FolderListing& listing() const { return listing_; }

    // Re-reads the subfolders of the open folder: no change event, the
    // highlight stays on the same folder where it still exists. When the
    // folder cannot be read the list stays as it was.
    void refresh();

    void setChangeHandler(ChangeHandler handler);

    // Faces: a subfolder's face as its icon, a note on it (its tooltip shows
    // the face at about 120 x 230 pixels and the note); until set, or once
    // the subfolders are listed again, the folder icon.
    void setFace(int listIndex, const QIcon& icon, const QString& note, std::string picture);
    // The subfolders in view, top to bottom (list indices).
    std::vector<int> subfoldersInView() const;
    // Told after each listing of the subfolders (a change or a refresh), and
    // when the list scrolls.
    using ViewHandler = std::function<void()>;
    void setListingHandler(ViewHandler handler);
    void setScrollHandler(ViewHandler handler);
    // Called when opening an entry chosen by the user fails (the folder was
    // removed since it was listed, cannot be read, or has a host name Windows
    // cannot hold, such as "a\b" or "red."). Without a handler the failure
    // only leaves the list as it was.
    void setOpenFailureHandler(OpenFailureHandler handler);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

  private:
    void openHighlighted();
    int rowOf(int listIndex) const;
    void announceHighlighted();
    QString faceTip(int row);

    const platform::System& system_;
    DirModel* model_;
    ChangeHandler changeHandler_;
    OpenFailureHandler openFailureHandler_;
    ViewHandler listingHandler_;
    platform::FolderListing listing_;
    // The last face tooltip made, and the file and note it shows.
    QString tip_, tipNote_;
    std::array<std::int64_t, 5> tipStamp_{};
};

}  // namespace controls
