// A file list: the names (no folder) of the files in its folder that match
// its pattern, hidden files left out, sorted without regard to case. At
// creation: the process's current folder, pattern "*.*", unless it is made
// empty to be given its entries by whoever listed them.
#pragma once

#include <QListWidget>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"
#include "platform/windows/system.h"

namespace controls {

class FileList : public QListWidget {
    Q_OBJECT
  public:
    enum class Start { CurrentFolder, Empty };
    FileList(const platform::System& system, QWidget* parent = nullptr,
             Start start = Start::CurrentFolder);

    // Re-lists the folder with the new pattern; when the folder cannot be read
    // the entries stay as they were.
    void setPattern(std::string pattern);
    const std::string& pattern() const { return pattern_; }

    // Lists a folder (a bare drive "D:" means that drive's current folder).
    // When the folder cannot be read, the entries and the path stay as they
    // were and the error is returned.
    platform::Result<void> setPath(std::string_view path);
    std::string path() const { return path_; }

    // Shows names listed elsewhere, for a folder, as they are.
    void showListing(std::string folder, std::vector<std::string> names);

    int listCount() const { return static_cast<int>(names_.size()); }
    std::string name(int i) const;  // "" outside 0..listCount()-1

  protected:
    // No focus announcement while another control has the keyboard focus.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

  private:
    platform::Result<std::vector<std::string>> read(const std::string& folder) const;
    void show(std::vector<std::string> names);

    const platform::System& system_;
    std::string path_;
    std::string pattern_ = "*.*";
    std::vector<std::string> names_;
};

}  // namespace controls
