/*
 * Shows the files of one folder that match a pattern, holding the names both as widget items and
 * as strings in names_. The constructor, setPattern() and setPath() ask the system for the names
 * first and replace the entries only when that succeeds; showListing() takes names already read.
 * The new names go through show(), which replaces both copies.
 */
#include "controls/file_list.h"

#include <QStringList>
#include <utility>

#include "controls/folder_path.h"

namespace controls {

FileList::FileList(const platform::System& system, QWidget* parent, Start start)
    : QListWidget(parent), system_(system) {
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    if (start == Start::Empty) return;
    // Kept even when the read fails, so a later setPattern() tries this folder again.
    path_ = system.currentFolder();
    if (auto names = read(path_)) show(std::move(*names));
}

void FileList::setPattern(std::string pattern) {
    pattern_ = pattern.empty() ? std::string("*.*") : std::move(pattern);
    // With no folder yet, the pattern is only stored, for the next setPath() to use.
    if (path_.empty()) return;
    if (auto names = read(path_)) show(std::move(*names));
}

platform::Result<void> FileList::setPath(std::string_view path) {
    auto folder = resolveFolder(system_, path);
    if (!folder) return folder.error();
    auto names = system_.files(*folder, pattern_);
    if (!names) return names.error();
    path_ = folder->str();
    show(std::move(*names));
    return {};
}

std::string FileList::name(int i) const {
    if (i < 0 || i >= listCount()) return {};
    return names_[static_cast<std::size_t>(i)];
}

platform::Result<std::vector<std::string>> FileList::read(const std::string& folder) const {
    return system_.files(folder, pattern_);
}

void FileList::showListing(std::string folder, std::vector<std::string> names) {
    path_ = std::move(folder);
    show(std::move(names));
}

void FileList::show(std::vector<std::string> names) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(names.size()));
    for (const std::string& n : names) texts.push_back(QString::fromStdString(n));
    // Items are added in the order of names_, so name(i) matches row i as long as the widget is
    // not sorted.
    clear();
    addItems(texts);
    names_ = std::move(names);
}

void FileList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (hasFocus()) {
        QListWidget::currentChanged(current, previous);
    } else {
        QAbstractItemView::currentChanged(current, previous);
    }
}

}  // namespace controls
