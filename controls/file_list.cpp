#include "controls/file_list.h"

#include <QStringList>
#include <utility>

#include "controls/folder_path.h"
#include "platform/casefold.h"

namespace controls {
namespace {

std::vector<std::string> splitPatterns(const std::string& pattern) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= pattern.size()) {
        const std::size_t end = std::min(pattern.find(';', start), pattern.size());
        if (end > start) parts.push_back(pattern.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool matchesAny(const std::string& name, const std::vector<std::string>& patterns) {
    for (const std::string& p : patterns) {
        if (platform::matchesPattern(name, p)) return true;
    }
    return false;
}

}  // namespace

FileList::FileList(const platform::System& system, QWidget* parent)
    : QListWidget(parent), system_(system), path_(system.currentFolder()) {
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    if (auto names = read(path_)) show(std::move(*names));
}

void FileList::setPattern(std::string pattern) {
    pattern_ = pattern.empty() ? std::string("*.*") : std::move(pattern);
    if (auto names = read(path_)) show(std::move(*names));
}

platform::Result<void> FileList::setPath(std::string_view path) {
    auto folder = resolveFolder(system_, path);
    if (!folder) return folder.error();
    std::string resolved = folder->str();
    auto names = read(resolved);
    if (!names) return names.error();
    path_ = std::move(resolved);
    show(std::move(*names));
    return {};
}

std::string FileList::name(int i) const {
    if (i < 0 || i >= listCount()) return {};
    return names_[static_cast<std::size_t>(i)];
}

// One read of the folder whatever the pattern: several patterns filter one
// listing of every file.
platform::Result<std::vector<std::string>> FileList::read(const std::string& folder) const {
    const std::vector<std::string> patterns = splitPatterns(pattern_);
    if (patterns.size() == 1) return system_.files(folder, patterns.front());
    auto all = system_.files(folder, "*");
    if (!all) return all.error();
    std::vector<std::string> kept;
    for (std::string& name : *all) {
        if (matchesAny(name, patterns)) kept.push_back(std::move(name));
    }
    return kept;
}

void FileList::show(std::vector<std::string> names) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(names.size()));
    for (const std::string& n : names) texts.push_back(QString::fromStdString(n));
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
