// Paints each row of a directory list shifted right by its level, so the
// ancestors step down to the open folder and the subfolders sit below it.
#pragma once

#include <QStyledItemDelegate>

namespace controls {

class IndentDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    IndentDelegate(int levelRole, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    int indent(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    int levelRole_;
};

}  // namespace controls
