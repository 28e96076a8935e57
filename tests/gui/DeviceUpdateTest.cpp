// Step 5's update dialog driven through the real windows, with a pretend gateway and a
// launcher that only records.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "GuiTest.h"
#include "Harness.h"
#include "core/files/AtomicFile.h"
#include "core/shell/Projects.h"
#include "core/update/OperationsFile.h"
#include "core/update/TickClock.h"
#include "gui/shell/TFQuilloneFirmWare.h"
#include "gui/update/TFBoot.h"

using namespace quillon;
using namespace quillon::gui;
using namespace quillon::gui::test;
namespace fs = std::filesystem;

namespace {

QStringList boxes(const TFBoot& b) {
  QStringList texts;
  for (QLineEdit* e : b.E_IP)
    texts << e->text();
  return texts;
}

// Writes texts[i] into E_IP[i] for i from 0 to 3 with setText and sends no key events, so the
// dot-key handling tested in dotKeyMovesToTheNextBox is not involved.
void type(TFBoot& b, const std::array<QString, 4>& texts) {
  for (int i = 0; i < 4; ++i)
    b.E_IP[i]->setText(texts[i]);
}

// A program with the project Line1 open.
void startWithProject(Harness& h) {
  // The project folder with its bin subfolder must exist before openProject. The updater program
  // and the firmware file are written so that the Update path finds them;
  // aMissingUpdaterIsNamedAndNothingStarted removes the first of these to test the missing case.
  fs::create_directories(h.exeDir() / "PROJECTS" / "Line1" / "bin");
  h.writeFile("Ethernet_Update", "updater");
  h.writeFile("MASTER/SimX9T40.sim", "firmware");
  h.start();
  openProject(h.state, "Line1");
}

}  // namespace

class DeviceUpdateTest : public QObject {
  Q_OBJECT

 private slots:
  // The first showing splits the remembered address into the four boxes, selects option 0 with
  // read-back checked, hides OK and puts focus on the first box; Cancel then leaves no side
  // effect.
  void showsTheRememberedAddressAndChoices() {
    Harness h;
    startWithProject(h);
    h.modal.expect([&](QDialog& d) {
      auto& b = static_cast<TFBoot&>(d);
      QCOMPARE(b.windowTitle(), QString("Update Device by Ethernet (UDP)"));
      QCOMPARE(b.L_SW_Code->text(), QString("SWX9T40"));
      QCOMPARE(b.L_SW_Desc->text(), QString("Update Device Using the Ethernet Port"));
      QCOMPARE(b.L_IP_Address->text(), QString("Insert the IP Address of Device"));
      QCOMPARE(b.E_IP[3]->toolTip(), QString("Insert fourth byte of IP Address"));
      QCOMPARE(boxes(b), (QStringList{"192", "168", "2", "205"}));
      QCOMPARE(b.CB_Update_Options->count(), 3);
      QCOMPARE(b.CB_Update_Options->itemText(2), QString("Configuration"));
      QCOMPARE(b.CB_Update_Options->currentIndex(), 0);
      QVERIFY(b.CB_Update_Option_Read_Back->isChecked());
      QCOMPARE(b.Btn_Update->text(), QString("Execute Update Firmware"));
      QVERIFY(!b.Btn_OK->isVisibleTo(&b));
      QCOMPARE(b.size(), QSize(449, 62 + 64 + 84 + 41));
      QCOMPARE(b.focusWidget(), b.E_IP[0]);
      b.Btn_Cancel->click();
    });
    h.main().showDeviceUpdate();
    QVERIFY(h.modal.leftOpen.isEmpty());
    QCOMPARE(h.modal.shown, QStringList{"FBoot"});
    QCOMPARE(h.windows->boot->Form_Type, 1);
    // Cancel probes nothing, writes nothing, starts nothing.
    QVERIFY(h.echo.sent.empty());
    QVERIFY(!fs::exists(h.exeDir() / "Ethernet_Update.xml"));
    QVERIFY(h.launcher.launched.empty());

    // An invalid remembered address leaves the boxes as they were.
    h.state.Device_IP = "192.168.2";
    // The first box of the reused dialog is set to "7" before showing, so the expected "7" can
    // only come from the boxes being left alone; the other three still hold 168, 2 and 205 from
    // the first showing.
    h.windows->boot->E_IP[0]->setText("7");
    h.modal.expect([&](QDialog& d) {
      QCOMPARE(boxes(static_cast<TFBoot&>(d)), (QStringList{"7", "168", "2", "205"}));
      static_cast<TFBoot&>(d).Btn_Cancel->click();
    });
    h.main().showDeviceUpdate();
  }

  void reachableGatewayWritesTheFileAndRunsTheUpdaterOnce() {
    Harness h;
    startWithProject(h);
    // With answers true the reachability probe succeeds, so Update goes on to write the file and
    // launch the updater.
    h.echo.answers = true;
    h.modal.expect([&](QDialog& d) {
      auto& b = static_cast<TFBoot&>(d);
      type(b, {"10", "0", "0", "7"});
      b.CB_Update_Options->setCurrentIndex(kUpdateConfiguration);
      b.CB_Update_Option_Read_Back->setChecked(false);
      b.Btn_Update->click();
      QVERIFY(b.isVisible());  // the dialog stays open
      b.Btn_Cancel->click();
    });
    h.main().showDeviceUpdate();
    QVERIFY(h.prompts.shown.empty());
    QCOMPARE(h.echo.sent.size(), std::size_t(2));
    QCOMPARE(h.echo.hosts, std::vector<std::string>{"10.0.0.7"});

    // The expected text is built with operationsFileText from the same fields, so the comparison
    // checks which values were chosen and not the file layout; masterDir and projectPath follow
    // from exeDir and the open project Line1.
    UpdateOperations expected;
    expected.ipAddress = "10.0.0.7";
    expected.choice = kUpdateConfiguration;
    expected.readBack = false;
    expected.masterDir = h.exeDir() / "MASTER";
    expected.projectPath = h.exeDir() / "PROJECTS" / "Line1";
    std::string written;
    QVERIFY(readWholeFile(h.exeDir() / "Ethernet_Update.xml", written));
    QCOMPARE(written, operationsFileText(expected));

    QCOMPARE(h.launcher.launched.size(), std::size_t(1));
    // The updater is started from the exe folder, once, with an empty parameter string and not
    // hidden.
    QCOMPARE(h.launcher.launched[0].program, h.exeDir() / "Ethernet_Update");
    QCOMPARE(h.launcher.launched[0].parameters, std::string());
    QVERIFY(!h.launcher.launched[0].hidden);
    // Device_IP is replaced only on this successful path; the failure cases below expect it
    // unchanged.
    QCOMPARE(h.state.Device_IP, std::string("10.0.0.7"));

    // The next showing starts from what was used.
    h.modal.expect([&](QDialog& d) {
      // The option choice and the read-back box are remembered along with the address.
      auto& b = static_cast<TFBoot&>(d);
      QCOMPARE(boxes(b), (QStringList{"10", "0", "0", "7"}));
      QCOMPARE(b.CB_Update_Options->currentIndex(), int(kUpdateConfiguration));
      QVERIFY(!b.CB_Update_Option_Read_Back->isChecked());
      b.Btn_Cancel->click();
    });
    h.main().showDeviceUpdate();
  }

  void failuresTellTheUserAndChangeNothing() {
    Harness h;
    startWithProject(h);
    h.echo.answers = true;
    // The simulated clock replaces the probe's clock, so the no-answer case advances simulated
    // time instead of waiting; the total is checked after the loop.
    SimulatedTickClock clock;
    h.windows->boot->probeClock = &clock;
    struct Case {
      std::array<QString, 4> boxes;
      bool answers;
      QString shown;
    };
    // The first three addresses are malformed: a word, an empty box, and 300, which is above a
    // byte's 255. Each gives the error prompt. The fourth is well formed, but the echo does not
    // answer, which gives the warning.
    const Case cases[] = {
        {{"10", "zero", "0", "7"}, true, "error: Error!!! Check the Ip Address"},
        {{"10", "", "0", "7"}, true, "error: Error!!! Check the Ip Address"},
        {{"10", "0", "0", "300"}, true, "error: Error!!! Check the Ip Address"},
        {{"10", "0", "0", "7"}, false, "warning: Device Not Found!"},
    };
    for (const Case& c : cases) {
      // Prompts and sent requests are cleared for each case, so each case sees only its own
      // results.
      h.prompts.clear();
      h.echo.sent.clear();
      h.echo.answers = c.answers;
      h.modal.expect([&](QDialog& d) {
        auto& b = static_cast<TFBoot&>(d);
        type(b, c.boxes);
        b.CB_Update_Options->setCurrentIndex(kUpdateFirmware);
        b.Btn_Update->click();
        QVERIFY(b.isVisible());
        b.Btn_Cancel->click();
      });
      h.main().showDeviceUpdate();
      QCOMPARE(h.prompts.log(), QStringList{c.shown});
      // In the three malformed cases answers is true and sent must be empty; in the no-answer case
      // answers is false and requests must have gone out.
      QCOMPARE(h.echo.sent.empty(), c.answers);  // a malformed address is never sent to
      QVERIFY(!fs::exists(h.exeDir() / "Ethernet_Update.xml"));
      QVERIFY(h.launcher.launched.empty());
      // Neither the remembered address nor updateMode changes on any failure.
      QCOMPARE(h.state.Device_IP, std::string("192.168.2.205"));
      QCOMPARE(h.state.updateMode, 0);
    }
    // No answer: requests for about 5 s of the probe's time.
    QVERIFY(clock.now() >= std::chrono::milliseconds(5000));
  }

  void failedSaveIsReportedAndTheUpdaterNotStarted() {
    Harness h;
    startWithProject(h);
    h.echo.answers = true;
    // A directory at the operations file's path makes the write fail. Only the start of the error
    // text is checked, because the reason after the colon is not fixed.
    fs::create_directories(h.exeDir() / "Ethernet_Update.xml");  // in the way of the file
    h.modal.expect([&](QDialog& d) {
      static_cast<TFBoot&>(d).Btn_Update->click();
      static_cast<TFBoot&>(d).Btn_Cancel->click();
    });
    h.main().showDeviceUpdate();
    QCOMPARE(h.prompts.shown.size(), std::size_t(1));
    QCOMPARE(h.prompts.shown[0].kind, QString("error"));
    QVERIFY(h.prompts.shown[0].text.startsWith(
        "Error! The update operations file could not be written: "));
    QVERIFY(h.launcher.launched.empty());
  }

  void aMissingUpdaterIsNamedAndNothingStarted() {
    Harness h;
    startWithProject(h);
    h.echo.answers = true;
    // Without the updater program the error names its full path, and the check happens before any
    // probe or file write, as the three checks below show.
    fs::remove(h.exeDir() / "Ethernet_Update");
    h.modal.expect([&](QDialog& d) {
      static_cast<TFBoot&>(d).Btn_Update->click();
      static_cast<TFBoot&>(d).Btn_Cancel->click();
    });
    h.main().showDeviceUpdate();
    QCOMPARE(h.prompts.log(),
             QStringList{"error: Error! The updater program is missing, nothing was started: " +
                         QString::fromStdString((h.exeDir() / "Ethernet_Update").string())});
    QVERIFY(h.echo.sent.empty());
    QVERIFY(!fs::exists(h.exeDir() / "Ethernet_Update.xml"));
    QVERIFY(h.launcher.launched.empty());
  }

  // Each key goes to whichever box has focus, so the boxes only fill correctly if each "." moves
  // focus to the next box; the final "." in the last box adds no text and keeps focus there.
  void dotKeyMovesToTheNextBox() {
    Harness h;
    startWithProject(h);
    h.modal.expect([&](QDialog& d) {
      auto& b = static_cast<TFBoot&>(d);
      for (QLineEdit* e : b.E_IP)
        e->clear();
      b.E_IP[0]->setFocus();
      for (const QChar c : QString("10.0.0.7.")) {
        QTest::keyClick(b.focusWidget(), c.toLatin1());
      }
      QCOMPARE(boxes(b), (QStringList{"10", "0", "0", "7"}));  // the last "." is swallowed
      QCOMPARE(b.focusWidget(), b.E_IP[3]);
      b.Btn_Cancel->click();
    });
    h.main().showDeviceUpdate();
  }

  void followsALanguageChange() {
    Harness h;
    startWithProject(h);
    h.state.messages.set(1602, "Aggiornamento");
    h.state.messages.set(1616, "Solo firmware");
    // Change_Language updates the existing boot window without showing it; the two message entries
    // set above are expected in the title and in the second option's text.
    h.main().Change_Language();
    QCOMPARE(h.windows->boot->windowTitle(), QString("Aggiornamento"));
    QCOMPARE(h.windows->boot->CB_Update_Options->itemText(1), QString("Solo firmware"));
  }
};

QUILLON_GUI_TEST(DeviceUpdateTest)
#include "DeviceUpdateTest.moc"
