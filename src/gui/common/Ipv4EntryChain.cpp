/*
 * Chains the boxes of IPv4 parts so that a typed "." jumps to the next box: the chain watches the
 * key presses of every box and steps through the boxes in the order given.
 */
#include "gui/common/Ipv4EntryChain.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <QKeyEvent>
#include <QLineEdit>

namespace quillon::gui {

Ipv4EntryChain::Ipv4EntryChain(std::vector<QLineEdit*> boxes, QObject* parent)
    : QObject(parent), boxes_(std::move(boxes)) {
  for (QLineEdit* box : boxes_)
    box->installEventFilter(this);
}

bool Ipv4EntryChain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress ||
      static_cast<QKeyEvent*>(event)->text() != QStringLiteral(".")) {
    return QObject::eventFilter(watched, event);
  }
  const auto at = std::find(boxes_.begin(), boxes_.end(), watched);
  if (at != boxes_.end() && std::next(at) != boxes_.end()) {
    QLineEdit* next = *std::next(at);
    // When the next box is disabled, hidden or cannot take the focus, the focus stays where it is.
    if (next->isEnabled() && next->isVisibleTo(next->window()) &&
        next->focusPolicy() != Qt::NoFocus) {
      next->setFocus(Qt::TabFocusReason);
      next->selectAll();
    }
  }
  return true;  // the "." itself is never inserted
}

}  // namespace quillon::gui
