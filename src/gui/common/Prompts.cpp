/*
 * Implements the prompts with the desktop's own message boxes and file dialogs. Each box gets a
 * fixed, translated title and a single OK button, or Yes/No(/Cancel) for questions. Each question
 * defaults to the least committing button, No or Cancel. The file dialogs receive the program's
 * "description|pattern" lists after toQtFileFilter turns them into Qt's ";;"-separated form.
 */
#include "gui/common/Prompts.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace quillon::gui {

void QtPrompts::error(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, QObject::tr("Error"), text, QMessageBox::Ok);
}

void QtPrompts::warning(QWidget* parent, const QString& text) {
  QMessageBox::warning(parent, QObject::tr("Warning"), text, QMessageBox::Ok);
}

void QtPrompts::information(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, QObject::tr("Information"), text, QMessageBox::Ok);
}

Prompts::Answer QtPrompts::confirmYesNo(QWidget* parent, const QString& text) {
  const auto button = QMessageBox::question(parent, QObject::tr("Confirm"), text,
                                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  // Any result other than Yes counts as No.
  return button == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

Prompts::Answer QtPrompts::confirmYesNoCancel(QWidget* parent, const QString& text) {
  const auto button = QMessageBox::question(
      parent, QObject::tr("Confirm"), text,
      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
  if (button == QMessageBox::Yes) return Answer::Yes;
  if (button == QMessageBox::No) return Answer::No;
  // Anything that is neither Yes nor No, Cancel included, is reported as Cancel.
  return Answer::Cancel;
}

QString QtPrompts::openFile(QWidget* parent, const QString& title, const QString& startFolder,
                            const QString& filter) {
  return QFileDialog::getOpenFileName(parent, title, startFolder, toQtFileFilter(filter));
}

// The proposed name is joined to the start folder, so the dialog opens in that folder with the
// name filled in. QFileDialog returns an empty text on cancel.
QString QtPrompts::saveFile(QWidget* parent, const QString& title, const QString& startFolder,
                            const QString& proposedName, const QString& filter) {
  // The overwrite question is the caller's, with its own message.
  return QFileDialog::getSaveFileName(parent, title, QDir(startFolder).filePath(proposedName),
                                      toQtFileFilter(filter), nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

QString toQtFileFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString& description = parts[i];
    // Qt separates the patterns within one filter by spaces, not semicolons.
    const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
    // The dialogs filter by the last parentheses of a description; when the description's own
    // parentheses name other patterns ("PROFINET XML (*.xml)|<one file name>"), the patterns
    // after "|" are added, since they are what the filter applies.
    const bool namesItsPatterns = description.endsWith(" (" + patterns + ")");
    filters << (namesItsPatterns ? description : description + " (" + patterns + ")");
  }
  // ";;" is the separator Qt expects between whole filters.
  return filters.join(QStringLiteral(";;"));
}

}  // namespace quillon::gui
