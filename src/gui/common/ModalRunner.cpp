/*
 * Runs the dialog with QDialog::exec, blocking until it closes.
 */
#include "gui/common/ModalRunner.h"

#include <QDialog>

namespace quillon::gui {

int ExecModalRunner::run(QDialog& dialog) {
  return dialog.exec();
}

}  // namespace quillon::gui
