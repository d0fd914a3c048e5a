// The rows of a directory list: the root, the other ancestors, the open
// folder (row depth()), then its subfolders. Display text is made on demand,
// so a folder with tens of thousands of subfolders costs one string each.
// Assistive technology reads each row as its full Windows path, described as
// the open folder, a parent folder or a subfolder.
#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <functional>
#include <string>
#include <vector>

#include "platform/windows/winpath.h"

namespace controls {

class DirModel : public QAbstractListModel {
    Q_OBJECT
  public:
    static constexpr int LevelRole = Qt::UserRole + 1;  // indentation steps

    explicit DirModel(QObject* parent = nullptr);

    // What a subfolder shows beyond its name: its face as its icon, and a
    // word on it for the tooltip and assistive technology. Forgotten when
    // the subfolders are listed again.
    struct Face {
        QIcon icon;
        QString note;
        std::string picture;  // the face's file, for the tooltip's picture
    };

    void setIcons(QIcon open, QIcon closed);
    // Makes the tooltip of a row with a face, when it is asked for.
    void setTipMaker(std::function<QString(int row)> maker) { tipMaker_ = std::move(maker); }
    void setFace(int subfolder, Face face);
    const Face* faceAt(int row) const;  // nullptr without one
    void show(platform::WinPath open, std::vector<std::string> subfolders);
    void setSubfolders(std::vector<std::string> subfolders);

    bool empty() const { return open_.drive == 0; }
    const platform::WinPath& open() const { return open_; }
    int depth() const { return static_cast<int>(open_.names.size()); }
    int subfolderCount() const { return static_cast<int>(subfolders_.size()); }
    const std::vector<std::string>& subfolders() const { return subfolders_; }
    std::string pathAt(int row) const;  // "" outside the rows

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    QString textAt(int row) const;
    QString kindAt(int row) const;

    platform::WinPath open_;
    std::vector<std::string> subfolders_;
    std::vector<Face> faces_;  // one per subfolder, empty until set
    std::function<QString(int row)> tipMaker_;
    QIcon openIcon_;
    QIcon closedIcon_;
};

}  // namespace controls
