#include "gui/common/BackgroundRunner.h"

#include <algorithm>
#include <exception>
#include <memory>

#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/common/QtText.h"

namespace quillon::gui {

bool WorkProgress::step(std::size_t done, std::size_t total) {
  total_ = total;
  done_ = done;
  return !cancel_;
}

namespace {

// How often the progress window reads the worker's counts.
constexpr int kTickMs = 50;

// The modal window of a long operation: what it does, a bar, and Cancel (also Escape and the
// close box), which asks the work to stop and then waits for it.
class ProgressWindow final : public QDialog {
 public:
  ProgressWindow(QWidget* parent, const ProgressTexts& texts, WorkProgress& progress)
      : QDialog(parent), texts_(texts), progress_(progress) {
    setObjectName(QStringLiteral("FProgress"));
    setWindowTitle(texts.title);
    setWindowModality(Qt::ApplicationModal);
    label_ = new QLabel();
    label_->setObjectName(QStringLiteral("L_Progress"));
    label_->setMinimumWidth(360);
    bar_ = new QProgressBar();
    bar_->setObjectName(QStringLiteral("PB_Progress"));
    bar_->setAccessibleName(texts.title);
    cancel_ = new QPushButton(texts.cancel);
    cancel_->setObjectName(QStringLiteral("Btn_Cancel"));
    cancel_->setAccessibleName(texts.cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    layout->addWidget(cancel_, 0, Qt::AlignRight);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    refresh();
  }

  // Shows the counts the worker reported last.
  void refresh() {
    const std::size_t total = progress_.total();
    if (total == 0) {
      // The operation's name alone: the text before its numbers.
      QString name = texts_.label.left(texts_.label.indexOf(QStringLiteral("%d"))).trimmed();
      if (name.endsWith(QLatin1Char(':'))) name.chop(1);
      label_->setText(name);
      bar_->setRange(0, 0);  // busy, no steps known
      return;
    }
    const std::size_t done = std::min(progress_.done(), total);
    label_->setText(
        withNumbers(texts_.label, {static_cast<long long>(done), static_cast<long long>(total)}));
    bar_->setRange(0, 1000);
    bar_->setValue(static_cast<int>(done * 1000 / total));
  }

  // Cancel, Escape or the close box: the work is asked to stop; the window stays until it has.
  void reject() override {
    progress_.requestCancel();
    cancel_->setEnabled(false);
  }

 private:
  ProgressTexts texts_;
  WorkProgress& progress_;
  QLabel* label_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace

void ThreadedBackgroundRunner::run(QWidget* parent, const ProgressTexts& texts,
                                   const std::function<void(WorkProgress&)>& work) {
  WorkProgress progress;
  std::exception_ptr failure;
  ProgressWindow window(parent, texts, progress);
  const auto show = [&] {
    window.show();
    if (onShown) onShown(window, progress);
  };
  if (showAfter_.count() <= 0) show();

  QEventLoop loop;
  const std::unique_ptr<QThread> thread(QThread::create([&] {
    try {
      work(progress);
    } catch (...) {
      failure = std::current_exception();
    }
  }));
  // The worker's end wakes this thread's loop (a queued call across threads).
  QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
  QElapsedTimer clock;
  clock.start();
  QTimer tick;
  tick.setInterval(kTickMs);
  QObject::connect(&tick, &QTimer::timeout, &window, [&] {
    if (!window.isVisible() && clock.elapsed() >= showAfter_.count()) show();
    if (window.isVisible()) window.refresh();
  });
  thread->start();
  tick.start();
  while (!thread->isFinished()) {
    // Until the modal window shows, clicks and keys wait in the queue rather than reaching a
    // window whose data the worker reads; paint and timer events go on.
    const QEventLoop::ProcessEventsFlags flags =
        window.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
    loop.processEvents(flags | QEventLoop::WaitForMoreEvents);
  }
  thread->wait();
  tick.stop();
  window.hide();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace quillon::gui
