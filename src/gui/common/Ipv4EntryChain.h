#pragma once

#include <vector>

#include <QObject>

class QLineEdit;

namespace quillon::gui {

// The edit boxes of dotted IPv4 addresses, one box per part, chained for the "." key: a typed
// "." is never inserted; it moves the focus to the next box of the chain, its text selected
// so that typing replaces it, when that box can take the focus. The last box of the chain
// swallows the "." and keeps the focus. Every other key reaches the box unchanged.
// A chain may span several addresses (for example address, mask and gateway: twelve boxes).
class Ipv4EntryChain : public QObject {
  Q_OBJECT

 public:
  // Installs the chain on `boxes`, in chain order; owned by `parent`.
  Ipv4EntryChain(std::vector<QLineEdit*> boxes, QObject* parent);

  const std::vector<QLineEdit*>& boxes() const { return boxes_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<QLineEdit*> boxes_;
};

}  // namespace quillon::gui
