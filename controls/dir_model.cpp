/*
 * Presents an open folder's path and its subfolders as one flat list of rows. Row depth() + 1 + i
 * stands for subfolder i, and the methods convert between the two by that offset. show() and
 * setSubfolders() swap the contents inside a model reset and clear the faces, which setFace() then
 * fills in one by one. data() works out text, paths and descriptions from this state each time a
 * view asks.
 */
#include "controls/dir_model.h"

#include <utility>

namespace controls {

DirModel::DirModel(QObject* parent) : QAbstractListModel(parent) {}

void DirModel::setIcons(QIcon open, QIcon closed) {
    openIcon_ = std::move(open);
    closedIcon_ = std::move(closed);
}

void DirModel::show(platform::WinPath open, std::vector<std::string> subfolders) {
    beginResetModel();
    open_ = std::move(open);
    subfolders_ = std::move(subfolders);
    // Keeps faces_ as long as subfolders_, so one checked row number is a valid index into both.
    faces_.assign(subfolders_.size(), {});
    endResetModel();
}

void DirModel::setFace(int subfolder, Face face) {
    if (subfolder < 0 || subfolder >= subfolderCount()) return;
    faces_[static_cast<std::size_t>(subfolder)] = std::move(face);
    const QModelIndex at = index(depth() + 1 + subfolder);
    emit dataChanged(at, at);
}

// The pointer goes into faces_, so show() and setSubfolders() invalidate it. A face with a null
// icon counts as none, even if it has a note.
const DirModel::Face* DirModel::faceAt(int row) const {
    if (empty() || row <= depth() || row >= rowCount()) return nullptr;
    const Face& f = faces_[static_cast<std::size_t>(row - depth() - 1)];
    return f.icon.isNull() ? nullptr : &f;
}

// The ancestors stay, but a reset makes attached views drop their current index, so the caller
// must restore the highlight.
void DirModel::setSubfolders(std::vector<std::string> subfolders) {
    beginResetModel();
    subfolders_ = std::move(subfolders);
    faces_.assign(subfolders_.size(), {});
    endResetModel();
}

std::string DirModel::pathAt(int row) const {
    if (empty() || row < 0 || row >= rowCount()) return {};
    platform::WinPath p;
    p.drive = open_.drive;
    if (row <= depth()) {
        // With C:\quvex\skins open, depth() is 2: row 0 takes no names and gives the root, row 1
        // gives C:\quvex, and row 3 appends subfolders_[0] below.
        p.names.assign(open_.names.begin(), open_.names.begin() + row);
    } else {
        p.names = open_.names;
        p.names.push_back(subfolders_[static_cast<std::size_t>(row - depth() - 1)]);
    }
    return p.str();
}

int DirModel::rowCount(const QModelIndex& parent) const {
    // Without the empty() test a model with no folder would report one row, since depth() is 0
    // then.
    if (parent.isValid() || empty()) return 0;
    return depth() + 1 + subfolderCount();
}

QString DirModel::textAt(int row) const {
    if (row == 0) return QString::fromStdString(platform::WinPath{open_.drive, {}}.str());
    if (row <= depth())
        return QString::fromStdString(open_.names[static_cast<std::size_t>(row - 1)]);
    return QString::fromStdString(subfolders_[static_cast<std::size_t>(row - depth() - 1)]);
}

QString DirModel::kindAt(int row) const {
    if (row < depth()) return tr("parent folder");
    if (row == depth()) return tr("open folder");
    return tr("subfolder");
}

QVariant DirModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const int row = index.row();
    switch (role) {
        case Qt::DisplayRole:
            return textAt(row);
        case Qt::ToolTipRole:
            if (faceAt(row) != nullptr && tipMaker_) {
                // An empty tip falls through to the path.
                if (QString tip = tipMaker_(row); !tip.isEmpty()) return tip;
            }
            return QString::fromStdString(pathAt(row));
        case Qt::AccessibleTextRole:
            return QString::fromStdString(pathAt(row));
        case Qt::AccessibleDescriptionRole:
            if (const Face* f = faceAt(row); f != nullptr && !f->note.isEmpty())
                return tr("%1; %2").arg(kindAt(row), f->note);
            return kindAt(row);
        case Qt::DecorationRole:
            if (const Face* f = faceAt(row)) return f->icon;
            return row <= depth() ? openIcon_ : closedIcon_;
        case LevelRole:
            return row <= depth() ? row : depth() + 1;
        default:
            return {};
    }
}

}  // namespace controls
