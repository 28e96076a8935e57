#pragma once

#include <deque>
#include <vector>

#include <QString>

#include "gui/common/Prompts.h"

namespace quillon::gui::test {

// Records every prompt a window shows and answers from a prepared script. Without a prepared
// answer a question is answered No (Cancel for three buttons) and a file dialog is cancelled.
class ScriptedPrompts final : public Prompts {
 public:
  struct Shown {
    QString kind;  // "error", "warning", "information", "yesno", "yesnocancel", "open", "save"
    QString text;  // the message, or the dialog's title
  };

  std::vector<Shown> shown;
  std::deque<Answer> answers;
  std::deque<QString> files;
  // What the last save dialog was opened with.
  struct SaveDialog {
    QString startFolder;
    QString proposedName;
    QString filter;
  };
  SaveDialog lastSave;
  // What the last open dialog was opened with.
  struct OpenDialog {
    QString startFolder;
    QString filter;
  };
  OpenDialog lastOpen;

  void error(QWidget*, const QString& text) override { shown.push_back({"error", text}); }
  void warning(QWidget*, const QString& text) override { shown.push_back({"warning", text}); }
  void information(QWidget*, const QString& text) override {
    shown.push_back({"information", text});
  }
  Answer confirmYesNo(QWidget*, const QString& text) override {
    shown.push_back({"yesno", text});
    return next(Answer::No);
  }
  Answer confirmYesNoCancel(QWidget*, const QString& text) override {
    shown.push_back({"yesnocancel", text});
    return next(Answer::Cancel);
  }
  QString openFile(QWidget*, const QString& title, const QString& startFolder,
                   const QString& filter) override {
    shown.push_back({"open", title});
    lastOpen = {startFolder, filter};
    return nextFile();
  }
  QString saveFile(QWidget*, const QString& title, const QString& startFolder,
                   const QString& proposedName, const QString& filter) override {
    shown.push_back({"save", title});
    lastSave = {startFolder, proposedName, filter};
    return nextFile();
  }

  // The texts shown so far as "kind: text" lines, for readable comparisons.
  QStringList log() const {
    QStringList lines;
    for (const Shown& s : shown)
      lines << s.kind + ": " + s.text;
    return lines;
  }
  void clear() { shown.clear(); }

 private:
  Answer next(Answer fallback) {
    if (answers.empty()) return fallback;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  QString nextFile() {
    if (files.empty()) return {};
    QString f = files.front();
    files.pop_front();
    return f;
  }
};

}  // namespace quillon::gui::test
