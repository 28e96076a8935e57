#pragma once

#include <QString>

class QWidget;

namespace quillon::gui {

// Every message box and file dialog a window shows goes through this, so that tests answer
// them from a script instead of a person.
class Prompts {
 public:
  enum class Answer { Ok, Yes, No, Cancel };

  virtual ~Prompts() = default;
  // Refused input: error icon, OK.
  virtual void error(QWidget* parent, const QString& text) = 0;
  // An outcome that needs attention: warning icon, OK.
  virtual void warning(QWidget* parent, const QString& text) = 0;
  // Information: information icon, OK.
  virtual void information(QWidget* parent, const QString& text) = 0;
  // A question before something is replaced, removed or changed: Yes or No.
  virtual Answer confirmYesNo(QWidget* parent, const QString& text) = 0;
  // The same with Cancel.
  virtual Answer confirmYesNoCancel(QWidget* parent, const QString& text) = 0;
  // The file chosen to open, or an empty text when the user cancels. `filter` is a list of
  // "description|pattern" pairs joined with "|", for example "ESI File (*.xml)|*.xml".
  virtual QString openFile(QWidget* parent, const QString& title, const QString& startFolder,
                           const QString& filter) = 0;
  // The file chosen to save to, or an empty text when the user cancels.
  virtual QString saveFile(QWidget* parent, const QString& title, const QString& startFolder,
                           const QString& proposedName, const QString& filter) = 0;
};

// The real boxes and dialogs of the desktop.
class QtPrompts final : public Prompts {
 public:
  void error(QWidget* parent, const QString& text) override;
  void warning(QWidget* parent, const QString& text) override;
  void information(QWidget* parent, const QString& text) override;
  Answer confirmYesNo(QWidget* parent, const QString& text) override;
  Answer confirmYesNoCancel(QWidget* parent, const QString& text) override;
  QString openFile(QWidget* parent, const QString& title, const QString& startFolder,
                   const QString& filter) override;
  QString saveFile(QWidget* parent, const QString& title, const QString& startFolder,
                   const QString& proposedName, const QString& filter) override;
};

// "ESI File (*.xml)|*.xml" in the form the file dialogs take: "ESI File (*.xml)".
QString toQtFileFilter(const QString& filter);

}  // namespace quillon::gui
