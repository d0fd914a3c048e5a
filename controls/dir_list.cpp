#include "controls/dir_list.h"

#include <QAccessible>
#include <QBuffer>
#include <QKeyEvent>
#include <QScrollBar>
#include <array>
#include <string>
#include <utility>

#include "controls/bitmap_decode.h"
#include "controls/dir_model.h"
#include "controls/folder_path.h"
#include "controls/indent_delegate.h"
#include "platform/text/casefold.h"
#include "platform/windows/winpath.h"
#include "resources/pictures.h"

namespace controls {
namespace {

// The face in a tooltip, in logical pixels (a face is 406 x 776).
constexpr QSize kTipFace(120, 230);
// The icons' box in logical pixels, as our icons are drawn. Left to the
// style (24 in Fusion), Qt would take a face drawn at twice 16 pixels for
// one of 24 and make every row taller at scale 2.
constexpr QSize kIconBox(16, 16);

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
    model_->setTipMaker([this](int row) { return faceTip(row); });
    setModel(model_);
    setItemDelegate(new IndentDelegate(DirModel::LevelRole, this));
    setUniformItemSizes(true);
    setIconSize(kIconBox);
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
    auto listed = system_.list(*target);
    if (!listed) return listed.error();

    model_->show(std::move(target->win), listed->subfolders);
    listing_ = std::move(*listed);
    setListIndex(-1);
    scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
    if (listingHandler_) listingHandler_();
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
    const auto open = system_.resolve(model_->open().str());
    if (!open) return;
    auto listed = system_.list(*open);
    if (!listed) return;

    const int highlighted = listIndex();
    std::string highlightedName;
    if (highlighted >= 0)
        highlightedName = model_->subfolders()[static_cast<std::size_t>(highlighted)];
    const int scroll = verticalScrollBar()->value();

    model_->setSubfolders(listed->subfolders);
    listing_ = std::move(*listed);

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
    if (listingHandler_) listingHandler_();
}

void DirList::setChangeHandler(ChangeHandler handler) {
    changeHandler_ = std::move(handler);
}

void DirList::setFace(int listIndex, const QIcon& icon, const QString& note, std::string picture) {
    model_->setFace(listIndex, {icon, note, std::move(picture)});
}

std::vector<int> DirList::subfoldersInView() const {
    std::vector<int> rows;
    const QRect view = viewport()->rect();
    const QModelIndex first = indexAt(view.topLeft());
    if (!first.isValid()) return rows;
    for (int row = first.row(); row < model_->rowCount(); ++row) {
        if (!visualRect(model_->index(row)).intersects(view)) break;
        if (row > model_->depth()) rows.push_back(row - model_->depth() - 1);
    }
    return rows;
}

void DirList::setListingHandler(ViewHandler handler) {
    listingHandler_ = std::move(handler);
}

void DirList::setScrollHandler(ViewHandler handler) {
    disconnect(verticalScrollBar(), &QScrollBar::valueChanged, this, nullptr);
    if (handler) connect(verticalScrollBar(), &QScrollBar::valueChanged, this, std::move(handler));
}

// The face at tooltip size, decoded when asked for: 300 of them kept would
// cost some 30 MB.
QString DirList::faceTip(int row) {
    const DirModel::Face* face = model_->faceAt(row);
    if (face == nullptr) return {};
    auto file = system_.openInput(face->picture, kMaxBitmapFileBytes);
    if (!file) return {};
    // The same file, not only the same name: an apply or an undo replaces
    // a face by another within the same second.
    const platform::FileStamp& s = file->stamp();
    const std::array<std::int64_t, 5> stamp{
        static_cast<std::int64_t>(s.device), static_cast<std::int64_t>(s.inode),
        static_cast<std::int64_t>(s.size), s.modifiedSec, s.modifiedNsec};
    if (stamp == tipStamp_ && face->note == tipNote_) return tip_;
    const qreal scale = devicePixelRatioF();
    auto decoded = decodeBitmap(*file);
    if (!decoded) return {};
    const QSize logical = decoded->fullSize.scaled(kTipFace, Qt::KeepAspectRatio);
    QImage image = fitPicture(std::move(decoded->image), logical * scale);
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");
    // untranslated: markup; the note comes translated.
    tip_ = QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%3\"><br>%4")
               .arg(QString::fromLatin1(png.toBase64()))
               .arg(logical.width())
               .arg(logical.height())
               .arg(face->note.toHtmlEscaped());
    tipStamp_ = stamp;
    tipNote_ = face->note;
    return tip_;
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
