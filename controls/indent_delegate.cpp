/*
 * Turns the level read through levelRole_ into a pixel offset, which painting and size hints share
 * so that widths match.
 */
#include "controls/indent_delegate.h"

namespace controls {

IndentDelegate::IndentDelegate(int levelRole, QObject* parent)
    : QStyledItemDelegate(parent), levelRole_(levelRole) {}

int IndentDelegate::indent(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Half a line height per level reads as a tree without wasting width.
    const int step = option.fontMetrics.height() / 2;
    // With height 17, step is 8 and level 3 gives 24; missing data counts as 0.
    return index.data(levelRole_).toInt() * step;
}

void IndentDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    QStyleOptionViewItem shifted(option);
    // Moves the left edge only, so the row narrows and its right edge stays.
    shifted.rect.setLeft(option.rect.left() + indent(option, index));
    QStyledItemDelegate::paint(painter, shifted, index);
}

QSize IndentDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.rwidth() += indent(option, index);
    return size;
}

}  // namespace controls
