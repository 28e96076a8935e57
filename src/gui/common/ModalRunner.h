#pragma once

class QDialog;

namespace quillon::gui {

// Shows a dialog modally and returns its result (QDialog::Accepted or Rejected). Tests put in
// a runner that fills the dialog and presses its buttons instead of waiting for a person.
class ModalRunner {
 public:
  virtual ~ModalRunner() = default;
  virtual int run(QDialog& dialog) = 0;
};

// The real one: QDialog::exec().
class ExecModalRunner final : public ModalRunner {
 public:
  int run(QDialog& dialog) override;
};

}  // namespace quillon::gui
