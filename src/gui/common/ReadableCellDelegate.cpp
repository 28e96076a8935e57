/*
 * Paints cells as the style does and adds a frame around the focused one. Tooltip requests are
 * answered with the cell's whole display text only when that text is wider than the cell, unless
 * the model supplies its own tooltip.
 */
#include "gui/common/ReadableCellDelegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QPen>
#include <QToolTip>

namespace quillon::gui {

void ReadableCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  // Only the cell that has focus gets the frame.
  if (!(option.state & QStyle::State_HasFocus)) return;
  // Saving and restoring keeps the frame's pen and brush from leaking into the painting of later
  // cells.
  painter->save();
  QPen pen(option.palette.color(QPalette::Highlight));
  pen.setWidth(2);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  // Insetting by one pixel keeps the two-pixel pen, which is centred on the rectangle's edges,
  // inside the cell.
  painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
  painter->restore();
}

bool ReadableCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (!event || !view || event->type() != QEvent::ToolTip || !index.isValid()) {
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  }
  // A tooltip given by the model takes precedence over the clipped-text one.
  if (index.data(Qt::ToolTipRole).isValid()) {
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  }
  QStyleOptionViewItem shown = option;
  initStyleOption(&shown, index);
  const QString text = index.data(Qt::DisplayRole).toString();
  // The text's room: the cell less the check box or icon and the margins.
  const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
  // For example, with a focus frame margin of 1 the margins are 2*(1+1)=4. Text 300 pixels wide in
  // a 280-pixel cell then shows the tooltip, and in a 310-pixel cell it does not.
  if (!text.isEmpty() &&
      shown.fontMetrics.horizontalAdvance(text) + margins > option.rect.width()) {
    QToolTip::showText(event->globalPos(), text, view, option.rect);
  } else {
    // When the text fits, any tooltip still showing is hidden. Returning true keeps the base class
    // from showing one of its own.
    QToolTip::hideText();
  }
  return true;
}

}  // namespace quillon::gui
