// The exchange-array workbench of the EtherCAT master editor: Place…, the findings question at
// OK, the current cell on a failed check, the map and its model, and the I/O list export.
#include <fstream>

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include "EtherCATEditorDriver.h"
#include "GuiTest.h"
#include "core/ethercat/ConfigurationDocument.h"
#include "core/shell/LanguageFile.h"
#include "gui/ethercat/ExchangeArrayModel.h"
#include "gui/ethercat/TFEtherCATMaster_ExchangeArray.h"
#include "gui/ethercat/TFEtherCATMaster_Place.h"

using namespace quillon;
using namespace quillon::gui;
using namespace quillon::gui::test;
namespace fs = std::filesystem;

namespace {

// Presses "Place…" and answers the dialog with `fill`, then OK.
void place(Harness& h, TFEtherCATMaster& editor,
           const std::function<void(TFEtherCATMaster_Place&)>& fill = {}) {
  // These tests drive the exchange-array tools of the master editor through `runEditor`. `place`,
  // `giveNodeAddresses` and `openDemo` set up a line of slaves, and the tests then fill the Place
  // dialog, press OK or open the map dialog and read its model. Modal dialogs are answered by
  // handlers queued with `h.modal.expect`, and yes/no and file questions by `h.prompts.answers`
  // and `h.prompts.files`. Each handler is queued before the button that opens its dialog is
  // clicked. The tests cover Place defaults and limits, the findings question at OK, where the
  // editor puts the current cell after a failed check, the map's cells and colours, a language
  // change and the CSV export.
  h.modal.expect([fill](QDialog& d) {
    // The handler receives the dialog opened by `Btn_Place`, so the static cast to the Place
    // dialog holds.
    auto& dialog = static_cast<TFEtherCATMaster_Place&>(d);
    // An empty `fill` accepts the dialog's defaults unchanged.
    if (fill) fill(dialog);
    dialog.Btn_OK->click();
  });
  // The click opens the modal dialog, which the handler queued above answers and closes.
  editor.Btn_Place->click();
}

void giveNodeAddresses(TFEtherCATMaster& editor) {
  // Slave index 0 gets address "1", index 1 gets "2", and so on, so no two slaves share an address
  // when OK is checked.
  for (int slave = 0; slave < static_cast<int>(editor.DevList.size()); ++slave)
    setCell(*editor.EtherCAT_Devices, slave, DeviceGridModel::kNodeAddress,
            QString::number(slave + 1));
}

void openDemo(Harness& h) {
  h.start();
  const fs::path demo = fs::path(QUILLON_FIXTURES_DIR) / ".." / ".." / "examples" / "DemoLine";
  fs::copy(demo, h.state.Projects_Dir / "DemoLine", fs::copy_options::recursive);
  openProject(h.state, "DemoLine");
}

}  // namespace

class ExchangeArrayTest : public QObject {
  Q_OBJECT

 private slots:
  void placeFillsTheGrids() {
    Harness h;
    startWithProject(h);
    runEditor(h, [&](TFEtherCATMaster& editor) {
      // An EL1008 (its inputs in sync manager 0) and an EL2008.
      addSlave(h, editor, corpusEsi("Beckhoff EL1xxx.xml"), 14);
      addSlave(h, editor, corpusEsi("Beckhoff EL2xxx.xml"), 8);
      QCOMPARE(editor.Btn_Place->text(), QString::fromUtf8("Place\u2026"));
      QCOMPARE(editor.Btn_Export_IO_List->text(), QString::fromUtf8("Export I/O List\u2026"));
      QVERIFY(editor.Btn_Export_IO_List->toolTip().contains("CSV file"));
      QCOMPARE(editor.Btn_Exchange_Array->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
      editor.selectSlave(0);
      const QTableView& input = *editor.ACG_EtherCATM_PD_Input;
      // The EL1008 shows eight input rows, and none has a position before Place.
      QCOMPARE(input.model()->rowCount(), 8);
      QCOMPARE(cellText(input, 0, ProcessDataModel::kPosition), QString());

      place(h, editor, [](TFEtherCATMaster_Place& dialog) {
        // The defaults: every enabled slave, keep filled positions, inputs from byte 0,
        // outputs after every input.
        QVERIFY(dialog.RB_All_Slaves->isChecked());
        QVERIFY(dialog.RB_Selected_Slave->isEnabled());
        QVERIFY(dialog.CB_Keep_Filled->isChecked());
        QCOMPARE(dialog.SE_Inputs_From->value(), 0);
        QCOMPARE(dialog.SE_Outputs_From->value(), -1);
      });
      // The eight one-bit inputs are packed into byte 0, with bits 0 to 7 matching rows 0 to 7.
      for (int row = 0; row < 8; ++row) {
        QCOMPARE(cellText(input, row, ProcessDataModel::kPosition), QString("0"));
        QCOMPARE(cellText(input, row, ProcessDataModel::kStartBit), QString::number(row));
      }
      editor.selectSlave(1);
      const QTableView& output = *editor.ACG_EtherCATM_PD_Output;
      // The inputs fill only byte 0, and outputs go after every input, so the EL2008's outputs
      // start at byte 1.
      QCOMPARE(cellText(output, 0, ProcessDataModel::kPosition), QString("1"));
      QCOMPARE(cellText(output, 7, ProcessDataModel::kStartBit), QString("7"));

      // The selected slave only, everything again, outputs from byte 20.
      place(h, editor, [](TFEtherCATMaster_Place& dialog) {
        dialog.RB_Selected_Slave->setChecked(true);
        dialog.CB_Keep_Filled->setChecked(false);
        dialog.SE_Outputs_From->setValue(20);
      });
      // Outputs now start at byte 20 as asked.
      QCOMPARE(cellText(output, 0, ProcessDataModel::kPosition), QString("20"));
      editor.selectSlave(0);
      // Only the selected slave was placed again, so slave 0's inputs keep byte 0.
      QCOMPARE(cellText(input, 0, ProcessDataModel::kPosition), QString("0"));

      // Inputs from the last byte do not fit: nothing changes.
      h.prompts.clear();
      place(h, editor, [](TFEtherCATMaster_Place& dialog) {
        dialog.CB_Keep_Filled->setChecked(false);
        // Byte 1999 is the array's last byte (the map has 2000 rows). The EL1008's one input byte
        // fits there, but the EL2008's outputs after it would need byte 2000, one byte past the
        // end.
        dialog.SE_Inputs_From->setValue(1999);
      });
      QCOMPARE(h.prompts.log(),
               QStringList{"warning: The data do not fit in the internal array, missing bytes: 1. "
                           "Nothing was placed."});
      // The placement is all or nothing: after the failure, byte 0 is still set from the first
      // Place.
      QCOMPARE(cellText(input, 0, ProcessDataModel::kPosition), QString("0"));

      // The slaves are given distinct addresses before OK, so the only check that matters here
      // concerns the placed data.
      giveNodeAddresses(editor);
      editor.Btn_OK->click();
      QVERIFY(!editor.isVisible());
    });
    QVERIFY(h.modal.leftOpen.isEmpty());
    const std::vector<TESI_File> stored =
        Load_Configuration(h.state.files.EtherCAT_Master, h.state.files.ESI_Files);
    QCOMPARE(stored.size(), size_t(2));
    // Positions are stored as strings; the EL2008's first output keeps byte 20 from the second
    // Place.
    QCOMPARE(stored[1].PD_Out_List.at(0).Entry_List.at(0).Position, std::string("20"));
  }

  void conflictsAskBeforeSaving() {
    Harness h;
    startWithProject(h);
    runEditor(h, [&](TFEtherCATMaster& editor) {
      addSlave(h, editor, corpusEsi("Beckhoff EL1xxx.xml"), 14);
      addSlave(h, editor, corpusEsi("Beckhoff EL1xxx.xml"), 14);
      // With the defaults, the first EL1008 takes byte 0 and the second takes byte 1.
      place(h, editor);
      giveNodeAddresses(editor);
      // The second terminal's first input written into the first one's bit 0.
      editor.selectSlave(1);
      // This puts the second terminal's first input on byte 0 bit 0, which the first terminal's
      // input 1 already writes.
      setCell(*editor.ACG_EtherCATM_PD_Input, 0, ProcessDataModel::kPosition, "0");
      setCell(*editor.ACG_EtherCATM_PD_Input, 0, ProcessDataModel::kStartBit, "0");
      h.prompts.clear();
      // No is queued for the yes/no question raised by the conflict found at OK.
      h.prompts.answers.push_back(Prompts::Answer::No);
      editor.Btn_OK->click();
      QVERIFY(editor.isVisible());  // No: back to the editor
      QCOMPARE(h.prompts.log(),
               QStringList{
                   "yesno: Warning!!! The internal array has data written twice or Node Addresses "
                   "used twice:\nByte 0 Bit 0 is written by Row 1 Process Data Input Row 1, Row "
                   "2 Process Data Input Row 1\n\nDo you want to save the EtherCAT Master "
                   "Configuration anyway?"});
      // Answering No saves nothing, so the configuration file is still absent.
      QVERIFY(!fs::exists(h.state.files.EtherCAT_Master));
      h.prompts.answers.push_back(Prompts::Answer::Yes);
      editor.Btn_OK->click();
      QVERIFY(!editor.isVisible());  // Yes: saved
    });
    QVERIFY(fs::exists(h.state.files.EtherCAT_Master));
  }

  void aFailedCheckPutsTheCurrentCellOnTheFailingRow() {
    Harness h;
    openDemo(h);
    runEditor(h, [&](TFEtherCATMaster& editor) {
      // The coupler's fifth input (a slot entry) out of range.
      editor.selectSlave(1);
      // Row index 4 is the coupler's fifth input.
      setCell(*editor.ACG_EtherCATM_PD_Input, 4, ProcessDataModel::kStartBit, "9");
      // Looking at another slave's CoE objects when OK is pressed.
      editor.selectSlave(2);
      // The CoE tab of another slave is showing, so the test can see OK move the view back to the
      // failing slave's process data.
      editor.PC_EtherCATMaster_PD_COE->setCurrentWidget(editor.TS_EtherCATMaster_COE_Object);
      editor.Btn_OK->click();
      QVERIFY(editor.isVisible());
      QCOMPARE(editor.selectedSlave(), 1);
      QCOMPARE(editor.PC_EtherCATMaster_PD_COE->currentWidget(),
               editor.TS_EtherCATMaster_Process_Data);
      QCOMPARE(editor.PC_EtherCATMaster_Process_Data->currentWidget(),
               editor.TS_EtherCATMaster_Process_Data_Input);
      const QModelIndex current = editor.ACG_EtherCATM_PD_Input->currentIndex();
      QCOMPARE(current.row(), 4);
      QCOMPARE(current.column(), int(ProcessDataModel::kStartBit));
      // The start bit is set back to a valid value so that the next OK reaches the CoE error
      // instead.
      setCell(*editor.ACG_EtherCATM_PD_Input, 4, ProcessDataModel::kStartBit, "3");

      // Past the end: the drive's CoE object read at the last byte.
      editor.selectSlave(2);
      const QTableView& coe = *editor.ACG_EtherCATM_COE_Object;
      int object = -1;
      // The loop picks the first enabled object, shown as "Y" in the edit role, whose column 5
      // value is above 8; reading it at byte 1999 gives the past-the-end error.
      for (int row = 0; row < coe.model()->rowCount() && object < 0; ++row) {
        if (cellText(coe, row, CoeObjectModel::kEnable, Qt::EditRole) == "Y" &&
            cellText(coe, row, 5).toInt() > 8)
          object = row;
      }
      QVERIFY(object >= 0);
      setCell(*editor.ACG_EtherCATM_COE_Object, object, CoeObjectModel::kPositionRead, "1999");
      editor.selectSlave(0);
      h.prompts.clear();
      editor.Btn_OK->click();
      QCOMPARE(h.prompts.log(),
               QStringList{QString("error: EtherCAT Master Devices List Row 3. CoE Object Row "
                                   "%1. Position Read Error!!! The data runs past the end of the "
                                   "internal array (last byte 1999)")
                               .arg(object + 1)});
      QCOMPARE(editor.selectedSlave(), 2);
      QCOMPARE(editor.PC_EtherCATMaster_PD_COE->currentWidget(),
               editor.TS_EtherCATMaster_COE_Object);
      QCOMPARE(editor.ACG_EtherCATM_COE_Object->currentIndex().row(), object);
      QCOMPARE(editor.ACG_EtherCATM_COE_Object->currentIndex().column(),
               int(CoeObjectModel::kPositionRead));
    });
  }

  void theMapOpensOnTheDemoAndAClickSelectsTheRow() {
    Harness h;
    openDemo(h);
    runEditor(h, [&](TFEtherCATMaster& editor) {
      // An edit in the editor shows in the map: the drive's first input moved to byte 500.
      editor.selectSlave(2);
      // The drive's first input is moved to byte 500 before the map opens, so the map must show
      // this edit that has not been saved.
      setCell(*editor.ACG_EtherCATM_PD_Input, 0, ProcessDataModel::kPosition, "500");
      editor.selectSlave(0);
      h.modal.expect([&](QDialog& d) {
        auto& map = static_cast<TFEtherCATMaster_ExchangeArray&>(d);
        QCOMPARE(map.windowTitle(), QString("Exchange Array"));
        // The tester checks the model's consistency for as long as the handler runs and reports
        // failures as QtTest failures.
        QAbstractItemModelTester tester(map.TV_Map->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QAbstractItemModel& model = *map.TV_Map->model();
        // The map has one row for each of the 2000 bytes and one column for each bit.
        QCOMPARE(model.rowCount(), 2000);
        QCOMPARE(model.columnCount(), 8);
        QVERIFY(map.L_Summary->text().contains("Conflicts: 0"));
        QVERIFY(map.L_Legend->text().contains("I1.1: slave 1, input row 1"));
        QCOMPARE(model.headerData(7, Qt::Horizontal).toString(), QString("Bit 7"));
        // Byte 0: the first slave's eight inputs, one per bit, in the slave's colour.
        QCOMPARE(model.index(0, 0).data().toString(), QString("I1.1"));
        QCOMPARE(model.index(0, 7).data().toString(), QString("I1.8"));
        QCOMPARE(model.index(0, 3).data(Qt::BackgroundRole).value<QColor>(),
                 ExchangeArrayModel::slaveColour(0));
        QVERIFY(model.index(0, 0).data(Qt::ToolTipRole).toString().contains("Input 1"));
        // The drive's status word now starts at byte 500 and covers two bytes.
        QCOMPARE(model.index(500, 0).data().toString(), QString("I3.1"));
        // The status word covers bytes 500 and 501, so byte 501's last bit has the drive's colour.
        QCOMPARE(model.index(501, 7).data(Qt::BackgroundRole).value<QColor>(),
                 ExchangeArrayModel::slaveColour(2));
        // A free byte has no background value at all, rather than a default colour.
        QVERIFY(!model.index(502, 0).data(Qt::BackgroundRole).isValid());  // free
        // Clicking the second bit of that word shows its row in the editor.
        emit map.TV_Map->clicked(model.index(500, 1));
        QCOMPARE(editor.selectedSlave(), 2);
        QCOMPARE(editor.PC_EtherCATMaster_Process_Data->currentWidget(),
                 editor.TS_EtherCATMaster_Process_Data_Input);
        // The click selects the Position cell of the input row that owns the bit.
        QCOMPARE(editor.ACG_EtherCATM_PD_Input->currentIndex().row(), 0);
        QCOMPARE(editor.ACG_EtherCATM_PD_Input->currentIndex().column(),
                 int(ProcessDataModel::kPosition));
        map.Btn_OK->click();
      });
      editor.Btn_Exchange_Array->click();
      // `shown` records each modal dialog that was opened; the last entry names the map dialog.
      QCOMPARE(h.modal.shown.last(), QString("FEtherCATMaster_ExchangeArray"));
    });
  }

  void theWorkbenchFollowsALanguageChange() {
    Harness h;
    // Only these three keys are in the language file, so texts without a key keep their English
    // wording.
    h.writeFile("LANGUAGE/Deutsch.lng",
                "STR5531 = Alle aktiven Slaves\r\nSTR5537 = Geschrieben: %d\r\n"
                "STR5538 = Bit-%d\r\n");
    startWithProject(h);
    runEditor(h, [&](TFEtherCATMaster& editor) {
      // The language is loaded after the editor is already open, so `Set_Lang` must re-apply the
      // texts to the open editor and to the dialogs it opens later.
      loadLanguage(h.state.messages, h.state.Language_Dir, "Deutsch");
      editor.Set_Lang();
      place(h, editor, [](TFEtherCATMaster_Place& dialog) {
        QCOMPARE(dialog.RB_All_Slaves->text(), QString("Alle aktiven Slaves"));
        QCOMPARE(dialog.RB_Selected_Slave->text(), QString("The selected slave"));  // kept
      });
      h.modal.expect([](QDialog& d) {
        auto& map = static_cast<TFEtherCATMaster_ExchangeArray&>(d);
        // `%d` in the loaded text is replaced with the count, which is 0 here.
        QCOMPARE(map.L_Summary->text(), QString("Geschrieben: 0"));
        QCOMPARE(map.TV_Map->model()->headerData(0, Qt::Horizontal).toString(), QString("Bit-0"));
        map.Btn_OK->click();
      });
      editor.Btn_Exchange_Array->click();
    });
  }

  void mapShowsConflictsInRed() {
    Harness h;
    openDemo(h);
    runEditor(h, [&](TFEtherCATMaster& editor) {
      editor.selectSlave(1);
      // The coupler's first input is moved onto byte 0, which slave 1's inputs already use.
      setCell(*editor.ACG_EtherCATM_PD_Input, 0, ProcessDataModel::kPosition, "0");
      h.modal.expect([&](QDialog& d) {
        auto& map = static_cast<TFEtherCATMaster_ExchangeArray&>(d);
        const QAbstractItemModel& model = *map.TV_Map->model();
        // A bit written twice gets a colour that is neither writer's slave colour.
        const QColor red = model.index(0, 0).data(Qt::BackgroundRole).value<QColor>();
        QVERIFY(red != ExchangeArrayModel::slaveColour(0));
        QVERIFY(red != ExchangeArrayModel::slaveColour(1));
        // Byte 1 still has only the coupler's data, so it keeps that slave's colour.
        QCOMPARE(model.index(1, 0).data(Qt::BackgroundRole).value<QColor>(),
                 ExchangeArrayModel::slaveColour(1));
        QVERIFY(map.L_Summary->text().contains("Conflicts: 1"));
        map.Btn_OK->click();
      });
      editor.Btn_Exchange_Array->click();
    });
  }

  void exportWritesTheIoList() {
    Harness h;
    openDemo(h);
    const fs::path target = h.state.Projects_Dir / "io.csv";
    runEditor(h, [&](TFEtherCATMaster& editor) {
      // This queued path answers the save-file question that the export opens.
      h.prompts.files.push_back(toQString(target));
      editor.Btn_Export_IO_List->click();
      // The filter is given as a description and a pattern separated by a bar.
      QCOMPARE(h.prompts.lastSave.filter, QString("CSV File (*.csv)|*.csv"));
      // The second export targets a directory that does not exist, so the write fails and an error
      // is shown.
      h.prompts.files.push_back(toQString(h.state.Projects_Dir / "missing" / "io.csv"));
      editor.Btn_Export_IO_List->click();
      QCOMPARE(h.prompts.shown.back().kind, QString("error"));
    });
    std::ifstream in(target, std::ios::binary);
    const std::string csv((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    QVERIFY(csv.starts_with("slave,node_address,device,slave_mnemonic,slot,direction,"));
    int lines = 0;
    // The export's lines are counted by newlines: 29 means the header plus 28 data lines.
    for (const char c : csv)
      lines += c == '\n' ? 1 : 0;
    QCOMPARE(lines, 1 + 28);  // header and the demo's 28 placed data
  }
};

QUILLON_GUI_TEST(ExchangeArrayTest)
#include "ExchangeArrayTest.moc"
