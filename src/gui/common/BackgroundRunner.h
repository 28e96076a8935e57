#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>

#include <QString>

#include "core/shell/ProgressStep.h"

class QDialog;
class QWidget;

namespace quillon::gui {

// The worker's side of a long operation: it reports how far it got and learns whether the
// user pressed Cancel. Safe to use from the worker thread while the window reads it.
class WorkProgress {
 public:
  // Records `done` of `total` steps; false once the user asked to stop.
  bool step(std::size_t done, std::size_t total);
  // The same as a ProgressStep for the core's long operations.
  ProgressStep callback() {
    return [this](std::size_t done, std::size_t total) { return step(done, total); };
  }
  void requestCancel() { cancel_ = true; }
  bool cancelRequested() const { return cancel_; }
  std::size_t done() const { return done_; }
  std::size_t total() const { return total_; }

 private:
  std::atomic<std::size_t> done_{0};
  std::atomic<std::size_t> total_{0};
  std::atomic<bool> cancel_{false};
};

// What the progress window says: the operation with "%d of %d" for the steps done and in all
// (shown without numbers until the first step is known), and the caption of its button.
struct ProgressTexts {
  QString title;
  QString label;
  QString cancel;
};

// Runs the long operations of a window (reading or writing a line of hundreds of slaves) so
// that the program stays alive: the work runs on a worker thread while this thread's event
// loop goes on, so every window keeps painting. Input to the windows is held back until the
// progress window shows; when the work takes longer than a moment, a modal progress window
// shows the steps and a Cancel button that asks the work to stop (WorkProgress). run returns
// when the work has returned and rethrows what it threw.
class BackgroundRunner {
 public:
  virtual ~BackgroundRunner() = default;
  virtual void run(QWidget* parent, const ProgressTexts& texts,
                   const std::function<void(WorkProgress&)>& work) = 0;
};

// The real one: a QThread per run and a progress window after `showAfter`.
class ThreadedBackgroundRunner final : public BackgroundRunner {
 public:
  explicit ThreadedBackgroundRunner(
      std::chrono::milliseconds showAfter = std::chrono::milliseconds(300))
      : showAfter_(showAfter) {}

  void run(QWidget* parent, const ProgressTexts& texts,
           const std::function<void(WorkProgress&)>& work) override;

  void setShowAfter(std::chrono::milliseconds showAfter) { showAfter_ = showAfter; }
  // Called when the progress window has been shown (before the work starts when it shows at
  // once); tests look at it or press its Cancel button.
  std::function<void(QDialog& window, WorkProgress& progress)> onShown;

 private:
  std::chrono::milliseconds showAfter_;
};

}  // namespace quillon::gui
