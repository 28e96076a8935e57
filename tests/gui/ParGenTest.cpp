// Step 2, "Set Communication", driven through the main window over a real project folder.
#include <fstream>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

#include "GuiTest.h"
#include "Harness.h"
#include "core/parameters/ParGenDocument.h"
#include "core/shell/Projects.h"
#include "gui/common/CollapsiblePanelGroup.h"
#include "gui/parameters/TFParGen.h"
#include "gui/shell/TFQuilloneFirmWare.h"

using namespace quillon;
using namespace quillon::gui;
using namespace quillon::gui::test;
namespace fs = std::filesystem;

namespace {

// The folder of expected documents. A fresh save of the defaults is compared byte for byte with
// pargen/defaults.xml.
const fs::path kFixtures = QUILLON_FIXTURES_DIR;

// Reads the file in binary so that comparisons see the exact bytes, line endings included. A file
// that cannot be opened gives an empty string.
std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A started program with the project "Line1" open; `parGen` (when given) is its ParGen.xml.
struct Project {
  Harness h;
  fs::path parGen;
  // A non-empty document overwrites ParGen.xml after the project is opened, so Step 2 loads it.
  // With none, no ParGen.xml exists until a save, as the cancel tests check.
  explicit Project(const std::string& document = {}) {
    h.start();
    createNewProject(h.state.Projects_Dir, "Line1");
    openProject(h.state, "Line1");
    parGen = h.state.files.ParGen;
    if (!document.empty()) std::ofstream(parGen, std::ios::binary) << document;
  }
  // Presses "Set Communication" and runs `script` on the editor.
  void step2(std::function<void(TFParGen&)> script) {
    // The script is captured by value so that it outlives step2's arguments. It runs while the
    // modal editor is up, inside the button click.
    h.modal.expect([script](QDialog& d) { script(static_cast<TFParGen&>(d)); });
    h.main().Btn_Prm_Gen->click();
  }
};

// Types `text` as the keyboard does: each key goes to the box that has the focus then.
void type(QWidget& window, const QString& text) {
  // Each character goes to the widget that has the focus at that moment. A dot that moves the
  // focus therefore sends the following digits into the next box. toLatin1 limits this to Latin-1
  // text.
  for (const QChar c : text)
    QTest::keyClick(window.focusWidget(), c.toLatin1());
}

// Returns the texts of the four boxes in order, for comparison with the expected bytes of an
// address.
QStringList texts(const std::array<QLineEdit*, 4>& boxes) {
  QStringList list;
  for (const QLineEdit* b : boxes)
    list << b->text();
  return list;
}

// Collects the twelve boxes of the PROFINET IP, subnet mask and gateway, four of each, in that
// order, for the DHCP checks.
std::vector<QLineEdit*> addressBoxes(const TFParGen& d) {
  std::vector<QLineEdit*> boxes;
  for (const auto* row : {&d.E_PROFINET_IP, &d.E_PROFINET_SM, &d.E_PROFINET_GAT}) {
    boxes.insert(boxes.end(), row->begin(), row->end());
  }
  return boxes;
}

}  // namespace

class ParGenTest : public QObject {
  Q_OBJECT

 private slots:
  // A new project shows the default values, captions, hints and layout. OK with no edits writes a
  // ParGen.xml identical to the fixture defaults.xml, with no prompt.
  void newProjectShowsTheDefaultsAndSavesThemExactly() {
    Project p;
    p.step2([](TFParGen& d) {
      QCOMPARE(d.windowTitle(), QString("Set Communication"));
      QCOMPARE(d.L_SW_Desc->text(), QString("Set Communication Setting"));
      QCOMPARE(d.L_SW_Code->text(), QString("SWX9T40"));
      QCOMPARE(d.CP_Ethernet_Connection->caption(), QString("1. Ethernet Connection"));
      QCOMPARE(d.CP_EtherCAT_Master->caption(), QString("2. EtherCAT Master"));
      QCOMPARE(d.CP_PROFINET->caption(), QString("3. PROFINET"));
      // Stacked in this order from the top of the group.
      QVERIFY(d.CP_Ethernet_Connection->y() < d.CP_EtherCAT_Master->y());
      QVERIFY(d.CP_EtherCAT_Master->y() < d.CP_PROFINET->y());
      // The EtherCAT panel starts exactly where the Ethernet panel ends, with no gap between them.
      QCOMPARE(d.CP_EtherCAT_Master->y(),
               d.CP_Ethernet_Connection->y() + d.CP_Ethernet_Connection->height());
      QCOMPARE(d.width(), 460);

      QCOMPARE(d.E_EthConn_Device_Name->text(), QString());
      QVERIFY(!d.CB_EthConn_En_DHCP_Cable->isChecked());
      QVERIFY(!d.CB_EthConn_En_DHCP_WiFi->isChecked());
      QVERIFY(!d.CB_EthConn_En_DHCP_WiFi->isEnabled());
      QVERIFY(!d.CB_EthConn_Enable_DNS->isChecked());
      QCOMPARE(texts(d.E_EthConn_Pri_DNS_IP), (QStringList{"8", "8", "8", "8"}));
      QCOMPARE(texts(d.E_EthConn_Sec_DNS_IP), (QStringList{"8", "8", "8", "8"}));
      QCOMPARE(texts(d.E_PROFINET_IP), (QStringList{"192", "168", "0", "5"}));
      QCOMPARE(texts(d.E_PROFINET_SM), (QStringList{"255", "255", "255", "0"}));
      QCOMPARE(texts(d.E_PROFINET_GAT), (QStringList{"192", "168", "0", "1"}));
      QVERIFY(!d.CB_PROFINET_GAT->isChecked());
      QCOMPARE(d.E_PROFINET_TunnelPort->text(), QString("2000"));
      QCOMPARE(d.E_PROFINET_NameStation->text(), QString("devicename1"));
      QCOMPARE(d.E_PROFINET_NByte_In->text(), QString("1438"));
      QCOMPARE(d.E_PROFINET_NByte_Out->text(), QString("1438"));
      // The diagnostic stays hidden; Clear Data takes its place.
      QVERIFY(!d.CB_PROFINET_Diagnostic->isVisibleTo(&d));
      QVERIFY(!d.E_PROFINET_Diagnostic->isVisibleTo(&d));
      QCOMPARE(d.CB_PROFINET_ClearData->y(), d.CB_PROFINET_Diagnostic->y());
      // The PROFINET panel's height is the bottom of the Clear Data box plus the group's header
      // height plus 12 pixels of margin.
      QCOMPARE(d.CP_PROFINET->height(), d.CB_PROFINET_ClearData->y() +
                                            d.CB_PROFINET_ClearData->height() +
                                            d.CPG->headerHeight() + 12);
      // Captions and hints from the message list.
      QCOMPARE(d.CB_EthConn_En_DHCP_Cable->text(),
               QString("Obtain an IP Address Automatically (DHCP for Cable Connection)"));
      QCOMPARE(d.E_EthConn_Sec_DNS_IP[3]->toolTip(),
               QString("Insert Fourth byte of Secondary DNS"));
      QCOMPARE(d.E_PROFINET_NByte_Out->toolTip(),
               QString("Insert the Number Bytes in Output from Converter, between 0 and 1438"));
      QCOMPARE(d.Btn_Cancel->toolTip(), QString("Exit and Discard the current configuration"));
      // Loading the values into the boxes does not count as an edit, so Cancel right now would ask
      // nothing.
      QVERIFY(!d.Modified);
      d.Btn_OK->click();
    });
    QVERIFY(p.h.modal.leftOpen.isEmpty());
    QVERIFY(p.h.prompts.shown.empty());
    QCOMPARE(readFile(p.parGen), readFile(kFixtures / "pargen" / "defaults.xml"));
  }

  // A dot typed in an address box moves the focus to the next box of its chain instead of being
  // inserted. IP leads to mask and mask to gateway; the primary DNS leads to the secondary.
  void dotMovesAlongTheChains() {
    Project p;
    p.step2([](TFParGen& d) {
      d.E_PROFINET_IP[0]->clear();
      d.E_PROFINET_IP[0]->setFocus();
      // 192 fills the empty first box, the dot moves to the second box, and 168 takes the place of
      // that box's old text.
      type(d, "192.168");
      QCOMPARE(d.E_PROFINET_IP[0]->text(), QString("192"));
      QCOMPARE(d.E_PROFINET_IP[1]->text(), QString("168"));  // replaced, not appended
      // Across addresses: the last part of the IP address leads to the mask.
      d.E_PROFINET_IP[3]->setFocus();
      type(d, ".");
      QCOMPARE(d.focusWidget(), d.E_PROFINET_SM[0]);
      // The last box of a chain swallows the dot and keeps the focus.
      d.E_PROFINET_GAT[3]->clear();
      d.E_PROFINET_GAT[3]->setFocus();
      type(d, "1.2");
      QCOMPARE(d.E_PROFINET_GAT[3]->text(), QString("12"));
      QCOMPARE(d.focusWidget(), d.E_PROFINET_GAT[3]);
      // The DNS chain runs from the primary into the secondary server.
      d.E_EthConn_Pri_DNS_IP[3]->setFocus();
      // The dot leaves the primary's last box, and 9 replaces the 8 in the secondary's first box.
      // The secondary's last box keeps its default 8.
      type(d, ".9");
      QCOMPARE(d.E_EthConn_Sec_DNS_IP[0]->text(), QString("9"));
      QCOMPARE(d.E_EthConn_Sec_DNS_IP[3]->text(), QString("8"));
      // A next box that cannot take the focus: the dot is still not inserted.
      d.E_PROFINET_SM[1]->setEnabled(false);
      d.E_PROFINET_SM[0]->clear();
      d.E_PROFINET_SM[0]->setFocus();
      type(d, "25.5");
      // The second mask box is disabled, so the focus stays where it is. 25 and then 5 give 255,
      // still without a dot.
      QCOMPARE(d.E_PROFINET_SM[0]->text(), QString("255"));
      // Any other character passes; the data check judges it.
      d.E_PROFINET_TunnelPort->setFocus();
      type(d, ".");
      QCOMPARE(d.E_PROFINET_TunnelPort->text(), QString("2000."));
      d.reject();
    });
  }

  // Checking cable DHCP disables all twelve PROFINET address boxes. The gateway check box, the DNS
  // boxes and the tunnel port stay enabled.
  void dhcpSwitchesTheTwelveAddressBoxesAtOnce() {
    Project p;
    p.step2([](TFParGen& d) {
      for (QLineEdit* box : addressBoxes(d))
        QVERIFY(box->isEnabled());
      d.CB_EthConn_En_DHCP_Cable->click();
      for (QLineEdit* box : addressBoxes(d))
        QVERIFY2(!box->isEnabled(), qPrintable(box->objectName()));
      QVERIFY(d.CB_PROFINET_GAT->isEnabled());
      for (QLineEdit* box : d.E_EthConn_Pri_DNS_IP)
        QVERIFY(box->isEnabled());
      QVERIFY(d.E_PROFINET_TunnelPort->isEnabled());
      d.CB_EthConn_En_DHCP_Cable->click();
      // Unchecking DHCP leaves the gateway check box unchecked and enables every address box
      // again.
      QVERIFY(!d.CB_PROFINET_GAT->isChecked());
      for (QLineEdit* box : addressBoxes(d))
        QVERIFY(box->isEnabled());  // gateway boxes too
      d.CB_EthConn_En_DHCP_Cable->click();
      d.Btn_OK->click();  // disabled boxes are checked and saved like the others
    });
    // The saved DHCP flag is the string "1", read back through readParGen.
    QCOMPARE(readParGen(p.parGen).Eth_Conn_DHCP_Cable, std::string("1"));
    // Shown again, the loaded DHCP state sets the rule.
    p.step2([](TFParGen& d) {
      QVERIFY(d.CB_EthConn_En_DHCP_Cable->isChecked());
      for (QLineEdit* box : addressBoxes(d))
        QVERIFY(!box->isEnabled());
      QVERIFY(!d.Modified);
      d.Btn_Cancel->click();  // nothing touched: no question
    });
    QVERIFY(p.h.prompts.shown.empty());
    QVERIFY(p.h.modal.leftOpen.isEmpty());
  }

  // Cancel closes without a question when nothing was edited. After an edit it asks, and with no
  // queued answer the scripted prompt answers No.
  void cancelAsksOnlyAfterAnEdit() {
    Project p;
    p.step2([&p](TFParGen& d) {
      d.Btn_Cancel->click();
      QVERIFY(!d.isVisible());
      QVERIFY(p.h.prompts.shown.empty());
    });
    p.step2([&p](TFParGen& d) {
      QTest::keyClicks(d.E_PROFINET_TunnelPort, "1");
      d.Btn_Cancel->click();  // No: the edits stay on screen
      QVERIFY(d.isVisible());
      QCOMPARE(d.E_PROFINET_TunnelPort->text(), QString("20001"));
      p.h.prompts.answers.push_back(Prompts::Answer::Yes);
      QTest::keyClick(&d, Qt::Key_Escape);  // Escape is Cancel
      QVERIFY(!d.isVisible());
    });
    // Both questions have the same text. Nothing was saved, so ParGen.xml still does not exist.
    QCOMPARE(p.h.prompts.log(),
             (QStringList{"yesno: Do you want to exit without saving changes?",
                          "yesno: Do you want to exit without saving changes?"}));
    QVERIFY(!fs::exists(p.parGen));
    // A click on a check box is an edit too; the title bar's close box asks nothing.
    p.h.prompts.clear();
    p.step2([](TFParGen& d) {
      QCOMPARE(d.E_PROFINET_TunnelPort->text(), QString("2000"));  // reloaded
      d.CB_PROFINET_ClearData->click();
      QVERIFY(d.Modified);
      // Although Modified is set, close() hides the dialog without a question and without saving.
      d.close();
      QVERIFY(!d.isVisible());
    });
    QVERIFY(p.h.prompts.shown.empty());
    QVERIFY(!fs::exists(p.parGen));
  }

  // Each refused value is set, OK is pressed, and the dialog must stay open with exactly that one
  // error. The old text is then restored so the next check starts from valid values.
  void okWithABadValueShowsItsMessageAndStaysOpen() {
    Project p;
    p.step2([&p](TFParGen& d) {
      const auto refused = [&](QLineEdit* box, const QString& value, const QString& message) {
        const QString old = box->text();
        box->setText(value);
        p.h.prompts.clear();
        d.Btn_OK->click();
        QVERIFY(d.isVisible());
        QCOMPARE(p.h.prompts.log(), QStringList{"error: " + message});
        box->setText(old);
      };
      refused(d.E_PROFINET_TunnelPort, "5000",
              "Error PROFINET!! Tunneling PORT must be different to 0 or 34962 or 34963 or "
              "34964 or 10000 or 10001");
      refused(d.E_PROFINET_NByte_In, "1439",
              "Error PROFINET!! Number Bytes Input must be between 0 and 1438");
      refused(d.E_PROFINET_SM[2], "x", "Error PROFINET!! SUBNET Mask 3 must be between 0 and 255");
      // The secondary DNS bytes are checked only while DNS is enabled. The box is turned on for
      // this case and off again, which lets the 300 typed below be saved unchecked.
      d.CB_EthConn_Enable_DNS->click();
      refused(d.E_EthConn_Sec_DNS_IP[1], "300",
              "Error Secondary DNS!! DNS 2 must be between 0 and 255");
      d.CB_EthConn_Enable_DNS->click();
      QVERIFY(!fs::exists(p.parGen));

      // Unchecked fields are written as typed.
      d.E_EthConn_Pri_DNS_IP[0]->setText("300");
      d.E_PROFINET_GAT[3]->setText("abc");
      // keyClicks appends LINE2 to devicename1. The saved name is lower case and cut to 15
      // characters: the 11 of devicename1 plus "line".
      QTest::keyClicks(d.E_PROFINET_NameStation, "LINE2");
      p.h.prompts.clear();
      d.Btn_OK->click();
      QVERIFY(!d.isVisible());
    });
    QVERIFY(p.h.prompts.shown.empty());
    const ParGenParameters saved = readParGen(p.parGen);
    QCOMPARE(saved.Eth_Conn_Primary_DNS[0], std::string("300"));
    QCOMPARE(saved.PROFINET_GAT[3], std::string("abc"));
    QCOMPARE(saved.PROFINET_NAME_STA, std::string("devicename1line"));  // lower case, 15 at most
  }

  void legacyClearDataIsShownAndRewritten() {
    // The legacy clear-data tag sets the EtherCAT master's clear-data box. PROFINET_PORT gives 502
    // to the tunnel port, and the diagnostic fields belong to controls that stay hidden.
    Project p(
        "<Par_Gen><PROFINET_ETHERCAT_CLEAR_DATA>1</PROFINET_ETHERCAT_CLEAR_DATA>"
        "<PROFINET_PORT>502</PROFINET_PORT><PROFINET_NB_IN> 1</PROFINET_NB_IN>"
        "<PROFINET_ENABLE_DIAGNOSTIC>1</PROFINET_ENABLE_DIAGNOSTIC>"
        "<PROFINET_DIAGNOSTIC_ADDRESS>40</PROFINET_DIAGNOSTIC_ADDRESS></Par_Gen>");
    p.step2([](TFParGen& d) {
      QVERIFY(d.CB_EtherCAT_Master_Clear_Data_On_Fault->isChecked());
      QCOMPARE(d.E_PROFINET_TunnelPort->text(), QString("502"));
      d.Btn_OK->click();
    });
    const std::string written = readFile(p.parGen);
    // The old tag is not written again; its value moves to ETHERCAT_MASTER_CLEAR_DATA_ON_FAULT.
    QVERIFY(written.find("PROFINET_ETHERCAT_CLEAR_DATA") == std::string::npos);
    const ParGenParameters saved = parseParGen(written);
    QCOMPARE(saved.ETHERCAT_MASTER_CLEAR_DATA_ON_FAULT, std::string("1"));
    QCOMPARE(saved.PROFINET_NB_IN, std::string(" 1"));             // as the box held it
    QCOMPARE(saved.PROFINET_ENABLE_DIAGNOSTIC, std::string("1"));  // hidden, written back
    QCOMPARE(saved.PROFINET_DIAGNOSTIC_ADDRESS, std::string("40"));
  }

  void lengthLimitsHoldForTypingButKeepLongerTextsOfTheFile() {
    // A device name of 40 characters and a name of station of 18, longer than the editor lets
    // anyone type: shown whole and written back whole by an OK without edits.
    const std::string longName(40, 'h');
    Project p("<Par_Gen><Eth_Conn_Device_Name>" + longName +
              "</Eth_Conn_Device_Name><PROFINET_NAME_STA>station-name-of-18"
              "</PROFINET_NAME_STA></Par_Gen>");
    p.step2([&](TFParGen& d) {
      QCOMPARE(d.E_EthConn_Device_Name->text(), QString::fromStdString(longName));
      QCOMPARE(d.E_PROFINET_NameStation->text(), QString("station-name-of-18"));
      d.Btn_OK->click();
    });
    ParGenParameters saved = readParGen(p.parGen);
    QCOMPARE(saved.Eth_Conn_Device_Name, longName);
    QCOMPARE(saved.PROFINET_NAME_STA, std::string("station-name-of-18"));

    // A document with short texts limits typing to 31 and 15 characters again.
    std::ofstream(p.parGen, std::ios::binary) << "<Par_Gen/>";
    p.step2([](TFParGen& d) {
      QTest::keyClicks(d.E_EthConn_Device_Name, QString(40, 'x'));
      QTest::keyClicks(d.E_PROFINET_NameStation, QString(20, 'y'));
      d.Btn_OK->click();
    });
    saved = readParGen(p.parGen);
    // 40 typed x keep 31. 20 y after devicename1 keep only 4, so 11 plus 4 gives 15.
    QCOMPARE(saved.Eth_Conn_Device_Name, std::string(31, 'x'));
    QCOMPARE(saved.PROFINET_NAME_STA, std::string("devicename1yyyy"));
  }

  // Plain text, control bytes, and a document that opens with an element other than Par_Gen all
  // show the defaults. The port is 2000, not the 502 in the last document.
  void unusableDocumentsShowTheDefaults() {
    for (const std::string& document : {std::string("not xml"), std::string("\x01\x02"),
                                        std::string("<Other/><Par_Gen><PROFINET_PORT>502"
                                                    "</PROFINET_PORT></Par_Gen>")}) {
      Project p(document);
      p.step2([](TFParGen& d) {
        QCOMPARE(d.E_PROFINET_TunnelPort->text(), QString("2000"));
        QCOMPARE(d.E_PROFINET_NameStation->text(), QString("devicename1"));
        d.reject();
      });
    }
  }

  void unreadableDocumentIsNeverSavedOver() {
    for (const std::string& document :
         {std::string("<Par_Gen><PROFINET_PORT>502</PROFINET_PORT>"), std::string("\x01\x02"),
          std::string("<Par_Gen><PROFINET_PORT>5\0\x30\x32</PROFINET_PORT></Par_Gen>", 54)}) {
      Project p(document);
      p.step2([&p](TFParGen& d) {
        // Each of these documents gives one notice when Step 2 opens, naming the place where
        // reading stopped.
        QCOMPARE(p.h.prompts.shown.size(), size_t(1));
        QVERIFY(p.h.prompts.shown[0].text.startsWith(
            "The parameters document ParGen.xml could not be read whole and is opened "
            "read-only: line 1, column "));
        d.Btn_OK->click();
        QCOMPARE(p.h.prompts.shown.size(), size_t(2));
        QCOMPARE(p.h.prompts.shown[1].text,
                 QString("The parameters are opened read-only: they cannot be saved."));
        d.reject();
      });
      // The file still holds exactly the bytes it was given: neither OK nor cancel wrote over it.
      QCOMPARE(readFile(p.parGen), document);
    }
  }

  // A folder at ParGen.xml's path makes the save fail. The error is shown and the dialog stays
  // open, so the edits are not lost.
  void failedSaveIsReportedAndTheDialogStays() {
    Project p;
    fs::create_directories(p.parGen);  // a folder where the document should go
    p.step2([&p](TFParGen& d) {
      d.Btn_OK->click();
      QVERIFY(d.isVisible());
      QCOMPARE(p.h.prompts.shown.size(), size_t(1));
      QCOMPARE(p.h.prompts.shown[0].kind, QString("error"));
      QVERIFY(p.h.prompts.shown[0].text.startsWith(
          "Error! The communication settings could not be saved: "));
      d.reject();
    });
  }

  void widthStaysAt460AndTheWheelScrollsTheGroup() {
    Project p;
    p.step2([](TFParGen& d) {
      d.resize(700, 300);
      // The width stays at 460 while the height takes 300. The group is then too short for its
      // panels and must scroll.
      QCOMPARE(d.width(), 460);
      QCOMPARE(d.height(), 300);
      QScrollBar* bar = d.CPG->verticalScrollBar();
      // QTRY_VERIFY waits for the layout to give the scroll bar a positive maximum before the
      // wheel is used.
      QTRY_VERIFY(bar->maximum() > 0);
      const int lines = QApplication::wheelScrollLines();
      QWidget* viewport = d.CPG->viewport();
      const QPointF inside(20, 20);
      QWheelEvent down(inside, viewport->mapToGlobal(inside), QPoint(), QPoint(0, -120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(viewport, &down);
      // One notch of 120 down moves the bar by wheelScrollLines single steps, capped at its
      // maximum. One notch up returns it to 0.
      QCOMPARE(bar->value(), std::min(bar->maximum(), lines * bar->singleStep()));
      QWheelEvent up(inside, viewport->mapToGlobal(inside), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(viewport, &up);
      QCOMPARE(bar->value(), 0);
      // Collapsing a panel gives its room to the panels below.
      const int below = d.CP_EtherCAT_Master->y();
      d.CP_Ethernet_Connection->header()->click();
      QVERIFY(d.CP_Ethernet_Connection->isCollapsed());
      // With the first panel collapsed, only its header is left above. The EtherCAT panel's top
      // moves up to one header height, and QTRY_COMPARE waits for the layout to settle.
      QTRY_COMPARE(d.CP_EtherCAT_Master->y(), d.CPG->headerHeight());
      d.CP_Ethernet_Connection->header()->click();
      QTRY_COMPARE(d.CP_EtherCAT_Master->y(), below);
      d.reject();
    });
  }

  void panelHeadersKeepTheLanguageOfTheStart() {
    Project p;
    p.h.state.messages.set(401, "Kommunikation");
    p.h.state.messages.set(406, "Ethernet-Verbindung");
    p.h.main().Change_Language();
    // After Change_Language, message 401 reaches the description label. The panel captions keep
    // the text they had when the program started.
    p.step2([](TFParGen& d) {
      QCOMPARE(d.L_SW_Desc->text(), QString("Kommunikation"));
      QCOMPARE(d.CP_Ethernet_Connection->caption(), QString("1. Ethernet Connection"));
      d.reject();
    });
  }
};

QUILLON_GUI_TEST(ParGenTest)
#include "ParGenTest.moc"
