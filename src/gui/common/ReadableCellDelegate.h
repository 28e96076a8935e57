#pragma once

#include <QStyledItemDelegate>

namespace quillon::gui {

// The cells of the program's grids: a cell whose text its column cuts off shows the whole
// text as a tooltip (a cell's own tooltip, where the model gives one, comes first), and the
// focused cell is framed so that it is clearly visible in every style.
class ReadableCellDelegate final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
};

}  // namespace quillon::gui
