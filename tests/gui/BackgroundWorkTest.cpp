// Long reads and writes run off the window's thread: the event loop goes on while they work,
// a progress window shows the steps when they take long, and its Cancel stops them. In the
// EtherCAT editor a cancelled read leaves the editor closed and a cancelled save leaves the
// document as it was.
#include <atomic>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "EtherCATEditorDriver.h"
#include "GuiTest.h"
#include "core/ethercat/ExchangePlacement.h"
#include "gui/common/BackgroundRunner.h"

using namespace quillon;
using namespace quillon::gui;
using namespace quillon::gui::test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const ProgressTexts kTexts{"Reading", "Reading the slaves: %d of %d", "Cancel"};

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

QString progressLabel(const QDialog& window) {
  return window.findChild<QLabel*>(QStringLiteral("L_Progress"))->text();
}

// Presses the progress window's Cancel the way a user does.
void pressCancel(QDialog& window) {
  window.findChild<QPushButton*>(QStringLiteral("Btn_Cancel"))->click();
}

// Saves a line of three slaves in a new project and returns the document's bytes.
std::string projectWithThreeSlaves(Harness& h) {
  startWithProject(h);
  runEditor(h, [&](TFEtherCATMaster& editor) {
    for (int i = 0; i < 3; ++i)
      addSlave(h, editor, corpusEsi("NI9144.xml"), 1);
    for (int i = 0; i < 3; ++i)
      setCell(*editor.EtherCAT_Devices, i, DeviceGridModel::kNodeAddress,
              QString::number(1001 + i));
    placeExchangeData(editor.DevList);
    editor.Btn_OK->click();
  });
  return readText(h.state.files.EtherCAT_Master);
}

}  // namespace

class BackgroundWorkTest : public QObject {
  Q_OBJECT

 private slots:
  void quickWorkRunsOnAWorkerWhileTheLoopGoesOn() {
    ThreadedBackgroundRunner runner;
    bool shown = false;
    runner.onShown = [&](QDialog&, WorkProgress&) { shown = true; };
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    QThread* worker = nullptr;
    runner.run(nullptr, kTexts, [&](WorkProgress&) {
      worker = QThread::currentThread();
      std::this_thread::sleep_for(150ms);
    });
    QVERIFY(worker && worker != QThread::currentThread());
    QVERIFY2(ticks >= 3, "the event loop stopped while the work ran");
    QVERIFY(!shown);  // under the threshold: no progress window

    // What the work throws reaches the caller.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, runner.run(nullptr, kTexts, [](WorkProgress&) {
      throw std::runtime_error("disk gone");
    }));
  }

  void progressWindowCountsAndCancelStopsTheWork() {
    ThreadedBackgroundRunner runner(0ms);
    QDialog* window = nullptr;
    runner.onShown = [&](QDialog& w, WorkProgress&) {
      window = &w;
      QVERIFY(w.isVisible() && w.isModal());
      QCOMPARE(progressLabel(w), QString("Reading the slaves"));  // no steps known yet
    };
    std::atomic<std::size_t> reached{0};
    QString seen;
    QTimer::singleShot(200, [&] {
      seen = progressLabel(*window);
      pressCancel(*window);
    });
    runner.run(nullptr, kTexts, [&](WorkProgress& work) {
      for (std::size_t i = 0; i < 1000 && work.step(i, 1000); ++i) {
        reached = i;
        std::this_thread::sleep_for(5ms);
      }
    });
    QVERIFY(window);
    QVERIFY(!window || !window->isVisible());
    QVERIFY2(seen.startsWith("Reading the slaves: ") && seen.endsWith(" of 1000"),
             qPrintable(seen));
    QVERIFY(reached > 0 && reached < 999);
  }

  void cancelledReadLeavesTheEditorClosed() {
    Harness h;
    const std::string saved = projectWithThreeSlaves(h);
    h.background.setShowAfter(0ms);
    QString label;
    h.background.onShown = [&](QDialog& window, WorkProgress& work) {
      label = progressLabel(window);
      work.requestCancel();
    };
    const qsizetype shownBefore = h.modal.shown.size();
    h.main().Btn_EtherCAT_Set_Access->click();
    QCOMPARE(label, QString("Reading the EtherCAT Slaves"));
    QCOMPARE(h.modal.shown.size(), shownBefore);  // the editor was never shown
    QCOMPARE(readText(h.state.files.EtherCAT_Master), saved);
  }

  void cancelledSaveKeepsTheDocumentAndTheEditorOpen() {
    Harness h;
    const std::string saved = projectWithThreeSlaves(h);
    h.background.setShowAfter(0ms);
    QStringList labels;
    const qsizetype promptsBefore = h.prompts.log().size();
    runEditor(h, [&](TFEtherCATMaster& editor) {
      QCOMPARE(editor.DevList.size(), size_t(3));
      setCell(*editor.EtherCAT_Devices, 0, DeviceGridModel::kMnemonic, "changed");
      h.background.onShown = [&](QDialog& window, WorkProgress& work) {
        labels << progressLabel(window);
        if (labels.last().startsWith("Saving")) work.requestCancel();
      };
      editor.Btn_OK->click();
      QVERIFY(editor.isVisible());
      QCOMPARE(readText(h.state.files.EtherCAT_Master), saved);
      QCOMPARE(h.prompts.log().size(), promptsBefore);  // stopped by the user: no error
      // Without Cancel the same OK writes the line and closes.
      h.background.onShown = nullptr;
      editor.Btn_OK->click();
      QVERIFY(!editor.isVisible());
    });
    QCOMPARE(labels, (QStringList{"Checking the EtherCAT Slaves", "Saving the EtherCAT Slaves"}));
    QVERIFY(readText(h.state.files.EtherCAT_Master) != saved);
    QVERIFY(h.modal.leftOpen.isEmpty());
  }
};

QUILLON_GUI_TEST(BackgroundWorkTest)
#include "BackgroundWorkTest.moc"
