#include "controls/dir_list.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QScrollBar>
#include <string>
#include <utility>

#include "controls/dir_model.h"
#include "controls/folder_path.h"
#include "controls/indent_delegate.h"
#include "platform/text/casefold.h"
#include "platform/windows/winpath.h"
#include "resources/pictures.h"

namespace controls {
namespace {

platform::Error noSuchFolder(const std::string& path) {
    return {platform::ErrorKind::PathNotFound, path,
            controls::DirList::tr("the folder does not exist").toStdString()};
}

// A drive that exists but has no readable root says so, rather than
// "path not found".
platform::Result<void> checkFolder(const platform::System& system,
                                   const platform::ResolvedPath& p) {
    const std::string path = p.str();
    if (system.drives().find(p.win.drive) == nullptr) return noSuchFolder(path);
    if (!system.drives().isReady(p.win.drive)) {
        return platform::Error{platform::ErrorKind::DeviceUnavailable, path,
                               DirList::tr("the drive is not ready").toStdString()};
    }
    if (!system.folderExists(p)) return noSuchFolder(path);
    return {};
}

// A host name Windows cannot hold would be read as another path ("a\b" as
// two names, "red." as "red"), so opening it could open another folder.
platform::Result<void> checkName(const std::string& name, const std::string& path) {
    auto parsed = platform::parseWinPath(name, "C:\\");
    if (parsed && parsed->names.size() == 1 && parsed->names.front() == name) return {};
    return platform::Error{platform::ErrorKind::BadFileName, path,
                           DirList::tr("the name is not one Windows can use").toStdString()};
}

}  // namespace

DirList::DirList(const platform::System& system, QWidget* parent, Start start)
    : QListView(parent), system_(system), model_(new DirModel(this)) {
    // Our own icons: the style's come from the icon theme, whose index is
    // parsed on first use at a cost that shows in start-up time.
    model_->setIcons(resources::folderIcon(true), resources::folderIcon(false));
    setModel(model_);
    setItemDelegate(new IndentDelegate(DirModel::LevelRole, this));
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) openHighlighted();
    });
    if (start == Start::Empty) return;
    // Without a readable current folder the list starts empty; setPath()
    // still works.
    platform::ignoreFailure(setPath(system_.currentFolder()));
}

std::string DirList::path() const {
    return model_->empty() ? std::string() : model_->open().str();
}

platform::Result<void> DirList::setPath(std::string_view path) {
    auto target = resolveFolder(system_, path);
    if (!target) return target.error();
    if (auto ok = checkFolder(system_, *target); !ok) return ok;

    if (!model_->empty() && sameFolder(model_->open(), target->win)) {
        setListIndex(-1);
        return {};
    }
    auto subfolders = system_.subfolders(*target);
    if (!subfolders) return subfolders.error();

    model_->show(std::move(target->win), std::move(*subfolders));
    setListIndex(-1);
    scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
    if (changeHandler_) changeHandler_();
    return {};
}

int DirList::rowOf(int listIndex) const {
    return listIndex + model_->depth() + 1;
}

int DirList::listIndex() const {
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return -1;
    return current.row() - model_->depth() - 1;
}

void DirList::setListIndex(int listIndex) {
    const int row = rowOf(listIndex);
    if (row < 0 || row >= model_->rowCount()) return;
    setCurrentIndex(model_->index(row));
}

std::string DirList::entryPath(int listIndex) const {
    return model_->pathAt(rowOf(listIndex));
}

int DirList::subfolderCount() const {
    return model_->subfolderCount();
}

void DirList::refresh() {
    if (model_->empty()) return;
    auto subfolders = system_.subfolders(model_->open().str());
    if (!subfolders) return;

    const int highlighted = listIndex();
    std::string highlightedName;
    if (highlighted >= 0)
        highlightedName = model_->subfolders()[static_cast<std::size_t>(highlighted)];
    const int scroll = verticalScrollBar()->value();

    model_->setSubfolders(std::move(*subfolders));

    int keep = highlighted < 0 ? highlighted : -1;
    if (highlighted >= 0) {
        const auto& names = model_->subfolders();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (platform::sameName(names[i], highlightedName)) {
                keep = static_cast<int>(i);
                break;
            }
        }
    }
    setListIndex(keep);
    verticalScrollBar()->setValue(scroll);
}

void DirList::setChangeHandler(ChangeHandler handler) {
    changeHandler_ = std::move(handler);
}

void DirList::setOpenFailureHandler(OpenFailureHandler handler) {
    openFailureHandler_ = std::move(handler);
}

void DirList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!event->isAutoRepeat()) openHighlighted();
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void DirList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // QListView announces every move of the current row as focus, focused or
    // not; skipping it leaves only that announcement out.
    if (hasFocus()) {
        QListView::currentChanged(current, previous);
    } else {
        QAbstractItemView::currentChanged(current, previous);
    }
}

void DirList::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    // Qt announces the list itself after this handler; the folder goes after it.
    QMetaObject::invokeMethod(this, &DirList::announceHighlighted, Qt::QueuedConnection);
}

void DirList::announceHighlighted() {
    if (!QAccessible::isActive() || !hasFocus() || !currentIndex().isValid()) return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(currentIndex().row());
    QAccessible::updateAccessibility(&event);
}

void DirList::openHighlighted() {
    const int index = listIndex();
    const std::string target = entryPath(index);
    if (target.empty()) return;
    // Ancestors come from a parsed path; only listed subfolders can be odd.
    auto opened = index >= 0
                      ? checkName(model_->subfolders()[static_cast<std::size_t>(index)], target)
                      : platform::Result<void>{};
    if (opened) opened = setPath(target);
    if (!opened && openFailureHandler_) openFailureHandler_(opened.error());
}

}  // namespace controls
