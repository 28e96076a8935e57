#pragma once

#include <deque>
#include <functional>

#include <QDialog>
#include <QStringList>

#include "gui/common/ModalRunner.h"

namespace quillon::gui::test {

// Shows each dialog without blocking and lets the next prepared script act on it: fill its
// fields, press its buttons, even open nested dialogs. The dialog's result is what the script
// left (accept() or reject()); a dialog still open after its script counts as cancelled and
// is recorded in `leftOpen`.
class ScriptedModalRunner final : public ModalRunner {
 public:
  using Script = std::function<void(QDialog&)>;

  std::deque<Script> scripts;
  QStringList shown;       // object names of the dialogs shown, in order
  QStringList leftOpen;    // dialogs their script did not close
  QStringList unexpected;  // dialogs shown without a prepared script

  void expect(Script script) { scripts.push_back(std::move(script)); }

  int run(QDialog& dialog) override {
    shown << dialog.objectName();
    if (scripts.empty()) {
      unexpected << dialog.objectName();
      return QDialog::Rejected;
    }
    Script script = std::move(scripts.front());
    scripts.pop_front();
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    script(dialog);
    if (dialog.isVisible()) {
      leftOpen << dialog.objectName();
      dialog.hide();
      return QDialog::Rejected;
    }
    return dialog.result();
  }
};

}  // namespace quillon::gui::test
