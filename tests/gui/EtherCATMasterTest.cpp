// Step 3, the EtherCAT master editor, driven through the main window with scripted prompts and
// dialogs: adding slaves from real ESI files, editing the grids, the check on OK, the order of
// the line, removing, and what reopening and Cancel do.
#include <algorithm>
#include <fstream>
#include <utility>

#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QtTest>

#include "EtherCATEditorDriver.h"
#include "GuiTest.h"
#include "core/ethercat/ConfigurationDocument.h"
#include "gui/ethercat/TFEtherCATMaster_Slots.h"

using namespace quillon;
using namespace quillon::gui;
using namespace quillon::gui::test;
namespace fs = std::filesystem;

namespace {

// Exercises the EtherCAT master editor TFEtherCATMaster through the main window with a Harness and
// helper functions: runEditor, addSlave, setCell, typeInCell, cellText and placeEverything.
// runEditor hands the shown editor to a callback, which closes it with OK, Cancel, reject, Escape
// or close. addSlave goes through Add, the scripted file prompt and the device selection dialog.
// Tests then read the prompt log, the saved file through Load_Configuration and the copies in
// ESI_Files. Decoded ESI files are counted by editor.esiCache across reopenings, so the reopening
// tests also check that files are not decoded again.
const char* const kMultiDevice = "NI9144.xml";           // four devices; the second: inputs only
// Adding this file also copies its module file into a sub-folder of ESI_Files named after the
// file's stem; filesThatCannotBeAdded shows that adding it from a folder without the module file
// fails.
const char* const kModular = "Beckhoff BKxxxx MDP.xml";  // module file in a sub-folder

// Reads the whole file as raw bytes, so that a saved configuration can be compared exactly before
// and after Cancel or the close box; a file that cannot be opened gives an empty string.
std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The device grid's texts of one row, columns 0 to 7.
QStringList deviceRow(const TFEtherCATMaster& editor, int row) {
  QStringList texts;
  // The enable column is read with EditRole, which gives its text "Y" or "N"; the other columns
  // use their display text.
  for (int c = 0; c < DeviceGridModel::kColumns; ++c) {
    texts << cellText(*editor.EtherCAT_Devices, row, c,
                      c == DeviceGridModel::kEnable ? Qt::EditRole : Qt::DisplayRole);
  }
  return texts;
}

bool inputTabShown(const TFEtherCATMaster& editor) {
  // Tab 0 is process data input and tab 1 is output. isTabVisible reports tabs that the editor
  // hides for a slave without that direction.
  return editor.PC_EtherCATMaster_Process_Data->isTabVisible(0);
}
bool outputTabShown(const TFEtherCATMaster& editor) {
  return editor.PC_EtherCATMaster_Process_Data->isTabVisible(1);
}

// Adds the two real files of the scenario: the second device of the multi-device file, then
// the first device of the modular coupler, both from the test data folder.
void addTwoRealSlaves(Harness& h, TFEtherCATMaster& editor) {
  // The modular coupler is added second, so the tests that use this helper find it at row index 1,
  // the slave with slots.
  addSlave(h, editor, corpusEsi(kMultiDevice), 1);
  addSlave(h, editor, corpusEsi(kModular), 0);
}

}  // namespace

class EtherCATMasterTest : public QObject {
  Q_OBJECT

 private slots:
  void looksAndSpeaksAsSet() {
    Harness h;
    startWithProject(h);
    TFEtherCATMaster& editor = *h.windows->etherCATMaster;
    QCOMPARE(editor.windowTitle(), QString("EtherCAT Master Access"));
    QCOMPARE(editor.size(), QSize(1150, 660));
    QCOMPARE(editor.L_SW_Code->text(), QString("SWX9T40"));
    QCOMPARE(editor.LEtherCATMaster_Device_List_Title->text(),
             QString("EtherCAT Master Devices List"));
    QCOMPARE(editor.Btn_Add_EtherCAT_Slave->toolTip(),
             QString("Add an EtherCAT Slave for this configuration"));
    QCOMPARE(editor.Btn_Move_Down->text(), QString("Move Down"));
    QCOMPARE(editor.Btn_PDO_Mapping_EtherCAT_Slave->text(), QString("PDO Map"));
    QVERIFY(editor.Btn_PDO_Mapping_EtherCAT_Slave->toolTip().isEmpty());
    QCOMPARE(editor.PC_EtherCATMaster_PD_COE->tabText(1), QString("CoE Object"));
    QCOMPARE(editor.PC_EtherCATMaster_Process_Data->tabText(1), QString("Process Data Output"));
    QVERIFY(editor.Splitter1->orientation() == Qt::Vertical);

    // Header texts, and hints on the header cells from column 1 on.
    const QAbstractItemModel& devices = *editor.EtherCAT_Devices->model();
    // There are eight device columns, matching the eight strings deviceRow returns. Column 0 has
    // no header hint; hints start at column 1.
    QCOMPARE(devices.columnCount(), 8);
    QCOMPARE(devices.headerData(6, Qt::Horizontal).toString(), QString("Node Address"));
    QVERIFY(devices.headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString().isEmpty());
    QCOMPARE(devices.headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(),
             QString("Enable/Disable EtherCAT Slave selected"));
    const QAbstractItemModel& output = *editor.ACG_EtherCATM_PD_Output->model();
    QCOMPARE(output.headerData(5, Qt::Horizontal, Qt::ToolTipRole).toString(),
             QString("Insert the Position where read the data in internal array"));
    const QAbstractItemModel& coe = *editor.ACG_EtherCATM_COE_Object->model();
    QCOMPARE(coe.columnCount(), 17);
    QCOMPARE(coe.headerData(16, Qt::Horizontal).toString(), QString("Mnemonic"));
    QCOMPARE(coe.headerData(16, Qt::Horizontal, Qt::ToolTipRole).toString(),
             QString("Insert a Description of CoE Object"));

    // After a language change the hints come in the new language.
    h.state.messages.set(5340, "Indirizzo del nodo");
    h.state.messages.set(5303, "Dati di processo");
    // The two message entries set above are expected in the Node Address header hint and in the
    // first tab of the PD/CoE pages once the language changes.
    h.main().Change_Language();
    QCOMPARE(devices.headerData(6, Qt::Horizontal, Qt::ToolTipRole).toString(),
             QString("Indirizzo del nodo"));
    QCOMPARE(editor.PC_EtherCATMaster_PD_COE->tabText(0), QString("Dati di processo"));
  }

  void emptyLineAndActionsWithoutSlave() {
    Harness h;
    startWithProject(h);
    runEditor(h, [&](TFEtherCATMaster& editor) {
      // Opening the editor already creates the ESI folder of the project.
      QVERIFY(fs::is_directory(h.state.files.ESI_Files));
      // One empty row, both process data tabs hidden, a CoE row of "N" boxes.
      QCOMPARE(editor.EtherCAT_Devices->model()->rowCount(), 1);
      QCOMPARE(deviceRow(editor, 0), QStringList(8, QString()));
      QVERIFY(!inputTabShown(editor) && !outputTabShown(editor));
      QCOMPARE(editor.ACG_EtherCATM_COE_Object->model()->rowCount(), 1);
      QCOMPARE(cellText(*editor.ACG_EtherCATM_COE_Object, 0, 12, Qt::EditRole), QString("N"));
      QVERIFY(!editor.Btn_Slots_Conf_EtherCAT_Slave->isEnabled());
      // PDO Map and a double click on the empty row each warn that no slave is selected, which
      // gives the two warnings in the log below.
      editor.Btn_PDO_Mapping_EtherCAT_Slave->click();
      editor.EtherCAT_Devices->doubleClicked(editor.EtherCAT_Devices->model()->index(0, 2));
      editor.Btn_Delete_EtherCAT_Slave->click();  // nothing to remove: no question
      h.prompts.files.push_back(QString());       // Add, then cancel the file dialog
      editor.Btn_Add_EtherCAT_Slave->click();
      // The file prompt opens in ESI_Files with the ESI filter; the empty answer queued above
      // cancels it.
      QCOMPARE(h.prompts.lastOpen.startFolder, toQString(h.state.files.ESI_Files));
      QCOMPARE(h.prompts.lastOpen.filter, QString("ESI File (*.xml)|*.xml"));
      QVERIFY(editor.DevList.empty());
      // An empty line is a valid configuration.
      editor.Btn_OK->click();
    });
    QCOMPARE(h.prompts.log(), (QStringList{"warning: Select a EtherCAT Slave device!",
                                           "warning: Select a EtherCAT Slave device!", "open: "}));
    QVERIFY(h.modal.leftOpen.isEmpty());
    // OK with no slaves still writes a configuration file.
    QVERIFY(fs::is_regular_file(h.state.files.EtherCAT_Master));
  }

  void addEditAndOkAtOnceStoresTheLine() {
    Harness h;
    startWithProject(h);
    const fs::path esi = h.state.files.ESI_Files;
    runEditor(h, [&](TFEtherCATMaster& editor) {
      // Device index 1 picks the second device of the file. The file is copied into ESI_Files, and
      // the first row shows number 1, enabled "Y", name, vendor, product code and node address 2.
      addSlave(h, editor, corpusEsi(kMultiDevice), 1);
      QCOMPARE(h.modal.shown.last(), QString("FEtherCATMaster_SelectDev"));
      QCOMPARE(editor.DevList.size(), size_t(1));
      QCOMPARE(editor.DevList[0].DeviceIndex, 1);
      QVERIFY(fs::is_regular_file(esi / kMultiDevice));
      QCOMPARE(deviceRow(editor, 0),
               (QStringList{"1", "Y", "NI 9144", "National Instruments", "#x23B8", "2", "", ""}));
      // Inputs only: the output tab is hidden; no slots.
      QVERIFY(inputTabShown(editor));
      QVERIFY(!outputTabShown(editor));
      QVERIFY(!editor.Btn_Slots_Conf_EtherCAT_Slave->isEnabled());
      const QTableView& input = *editor.ACG_EtherCATM_PD_Input;
      QCOMPARE(cellText(input, 0, 0), QString("1"));
      QCOMPARE(cellText(input, 0, 1), QString());
      // The name without the device's name in front; the full name is its tooltip.
      QCOMPARE(cellText(input, 0, 2), QString("Slot 1 - 9215_IN 1.1"));
      QCOMPARE(cellText(input, 0, 2, Qt::ToolTipRole), QString("NI 9144_Slot 1 - 9215_IN 1.1"));
      QCOMPARE(cellText(input, 0, 3), QString("WORD"));
      QCOMPARE(cellText(input, 0, 4), QString("16"));

      // The modular coupler: its module file, named with a sub-folder, comes along.
      addSlave(h, editor, corpusEsi(kModular), 0);
      QCOMPARE(editor.DevList.size(), size_t(2));
      QVERIFY(fs::is_regular_file(esi / kModular));
      QVERIFY(fs::is_regular_file(esi / "Beckhoff BKxxxx MDP" / "BKxxxxModules.xml"));
      // The slave just added becomes the selected one, and its slot button is enabled because it
      // is modular.
      QCOMPARE(editor.selectedSlave(), 1);
      QVERIFY(editor.Btn_Slots_Conf_EtherCAT_Slave->isEnabled());
      QVERIFY(inputTabShown(editor) && outputTabShown(editor));
      // The CoE grid lists every CoE object of the selected slave, more than a thousand for this
      // coupler.
      QCOMPARE(editor.ACG_EtherCATM_COE_Object->model()->rowCount(),
               static_cast<int>(editor.DevList[1].COE_Objects_List.size()));
      QVERIFY(editor.ACG_EtherCATM_COE_Object->model()->rowCount() > 1000);

      // placeEverything fills what OK needs for the slaves as added. The only refusal below comes
      // from the CoE object, as the error filter after the editor closes shows.
      placeEverything(editor);
      // A CoE object set up in the grid, and a mnemonic typed and committed.
      setCell(*editor.ACG_EtherCATM_COE_Object, 2, CoeObjectModel::kEnable, Qt::Checked,
              Qt::CheckStateRole);
      setCell(*editor.ACG_EtherCATM_COE_Object, 2, CoeObjectModel::kMnemonic, "watch");
      // Checking the enable cell makes its EditRole text "Y".
      QCOMPARE(cellText(*editor.ACG_EtherCATM_COE_Object, 2, 1, Qt::EditRole), QString("Y"));
      // An enabled CoE object needs its places (object row 3 of slave row 2).
      editor.Btn_OK->click();
      QVERIFY(editor.isVisible());
      // All six places get 7 first, and then Position Read is moved to 1900. That value lies
      // inside the range 0 to 1999 quoted in the error below.
      for (const int c : {CoeObjectModel::kPositionRead, CoeObjectModel::kBitAddressRead,
                          CoeObjectModel::kTimeRead, CoeObjectModel::kPositionWrite,
                          CoeObjectModel::kBitAddressWrite, CoeObjectModel::kTimeWrite})
        setCell(*editor.ACG_EtherCATM_COE_Object, 2, c, "7");
      // Read at a byte of its own: no input of the line writes there.
      setCell(*editor.ACG_EtherCATM_COE_Object, 2, CoeObjectModel::kPositionRead, "1900");
      // The node address is still being typed when OK is pressed.
      typeInCell(*editor.EtherCAT_Devices, 0, DeviceGridModel::kNodeAddress, "1001");
      editor.Btn_OK->click();
      QVERIFY(!editor.isVisible());
    });
    // The error counts rows from 1: slave index 1 is "Row 2" and object index 2 is "Row 3".
    QCOMPARE(h.prompts.log().filter("error"),
             QStringList{"error: EtherCAT Master Devices List Row 2. CoE Object Row 3. Position "
                         "Read Error!!! Position Read must be between 0 and 1999"});

    const std::vector<TESI_File> stored =
        Load_Configuration(h.state.files.EtherCAT_Master, h.state.files.ESI_Files);
    QCOMPARE(stored.size(), size_t(2));
    QCOMPARE(stored[0].NodeAddress, std::string("1001"));
    QCOMPARE(stored[0].DeviceIndex, 1);
    QCOMPARE(stored[1].NodeAddress, std::string("2"));
    QCOMPARE(stored[1].ESIFileName, std::string(kModular));
    QVERIFY(stored[1].COE_Objects_List[2].Enable);
    QCOMPARE(stored[1].COE_Objects_List[2].Mnemonic, std::string("watch"));
    QCOMPARE(stored[1].COE_Objects_List[2].TimeRead, std::string("7"));
    // The first input entry of slave 1 was stored at position 0.
    QCOMPARE(stored[0].PD_In_List[0].Entry_List[0].Position, std::string("0"));

    // Reopening restores everything; Cancel then discards what was changed.
    const std::string saved = readText(h.state.files.EtherCAT_Master);
    runEditor(h, [&](TFEtherCATMaster& editor) {
      QCOMPARE(editor.DevList.size(), size_t(2));
      QCOMPARE(deviceRow(editor, 0)[DeviceGridModel::kNodeAddress], QString("1001"));
      // On reopening, the first slave is selected and its input grid shows the stored position.
      QCOMPARE(editor.selectedSlave(), 0);
      QCOMPARE(cellText(*editor.ACG_EtherCATM_PD_Input, 0, ProcessDataModel::kPosition),
               QString("0"));
      editor.selectSlave(1);
      QCOMPARE(cellText(*editor.ACG_EtherCATM_COE_Object, 2, CoeObjectModel::kMnemonic),
               QString("watch"));
      // A changed mnemonic and a removal confirmed with Yes are both discarded by answering No to
      // the save question on Cancel.
      setCell(*editor.EtherCAT_Devices, 1, DeviceGridModel::kMnemonic, "changed");
      h.prompts.answers.push_back(Prompts::Answer::Yes);
      editor.Btn_Delete_EtherCAT_Slave->click();
      QCOMPARE(editor.DevList.size(), size_t(1));
      h.prompts.answers.push_back(Prompts::Answer::No);  // do not save the changes
      editor.Btn_Cancel->click();
    });
    QCOMPARE(readText(h.state.files.EtherCAT_Master), saved);
    runEditor(h, [&](TFEtherCATMaster& editor) {
      QCOMPARE(editor.DevList.size(), size_t(2));
      QCOMPARE(deviceRow(editor, 1)[DeviceGridModel::kMnemonic], QString());
      // Nothing was changed in this opening, so reject closes with no question and the file keeps
      // its bytes.
      editor.reject();  // the window's close box
    });
    QCOMPARE(readText(h.state.files.EtherCAT_Master), saved);
    QVERIFY(h.modal.leftOpen.isEmpty());
  }

  void okIsRefusedAtTheFirstBadValueWithItsRows() {
    Harness h;
    startWithProject(h);
    runEditor(h, [&](TFEtherCATMaster& editor) {
      addTwoRealSlaves(h, editor);
      // A module in the first terminal place of the coupler gives it slot process data.
      editor.selectSlave(1);
      // The slot dialog is modal, so its script must be queued before the Slots button is clicked.
      // It places module row 0 in slot row 0.
      h.modal.expect([](QDialog& d) {
        auto& slotDialog = static_cast<TFEtherCATMaster_Slots&>(d);
        slotDialog.ACG_Slots->setCurrentIndex(slotDialog.ACG_Slots->model()->index(0, 0));
        slotDialog.ACG_Modules->selectRow(0);
        slotDialog.Btn_SelectModule->click();
        slotDialog.Btn_OK->click();
      });
      editor.Btn_Slots_Conf_EtherCAT_Slave->click();
      const QTableView& input = *editor.ACG_EtherCATM_PD_Input;
      // The slot's entries are added after the fixed input entries, and their slot column starts
      // with "1.1: ".
      QVERIFY(input.model()->rowCount() > 1);
      // "slot.instance: module name".
      QVERIFY(cellText(input, 1, ProcessDataModel::kSlot).startsWith("1.1: "));

      h.prompts.clear();
      // This OK is refused at the empty node address of row 1, the first error in the log.
      editor.Btn_OK->click();  // empty node addresses
      placeEverything(editor);
      // 65536 is one above the range 0 to 65535, so row 2 is refused; 65535, set next, is accepted
      // as the upper bound.
      setCell(*editor.EtherCAT_Devices, 1, DeviceGridModel::kNodeAddress, "65536");
      editor.Btn_OK->click();
      setCell(*editor.EtherCAT_Devices, 1, DeviceGridModel::kNodeAddress, "65535");
      // Slave 1: a fixed entry's position.
      editor.selectSlave(0);
      // Position 2000 in input row index 2 of slave 1 gives the third error.
      setCell(*editor.ACG_EtherCATM_PD_Input, 2, ProcessDataModel::kPosition, "2000");
      editor.Btn_OK->click();
      // A word at 1998 still ends inside the array.
      setCell(*editor.ACG_EtherCATM_PD_Input, 2, ProcessDataModel::kPosition, "1998");
      // Slave 2: the first entry of its slot objects is input row 2.
      editor.selectSlave(1);
      // -1 is below the range, in the first slot entry, input row index 1 of slave 2.
      setCell(*editor.ACG_EtherCATM_PD_Input, 1, ProcessDataModel::kPosition, "-1");
      editor.Btn_OK->click();
      QVERIFY(editor.isVisible());
      // A disabled slave is not checked at all.
      setCell(*editor.EtherCAT_Devices, 1, DeviceGridModel::kEnable, Qt::Unchecked,
              Qt::CheckStateRole);
      QCOMPARE(cellText(*editor.EtherCAT_Devices, 1, 1, Qt::EditRole), QString("N"));
      editor.Btn_OK->click();
    });
    // Each refused OK reports only the first bad value found, so four OKs give four errors in this
    // order.
    QCOMPARE(
        h.prompts.log(),
        (QStringList{
            "error: Node Address Error!!! EtherCAT Master Devices List Row 1, the Node Address "
            "must be between 0 and 65535",
            "error: Node Address Error!!! EtherCAT Master Devices List Row 2, the Node Address "
            "must be between 0 and 65535",
            "error: EtherCAT Master Devices List Row 1. Process Data Input Row 3. Position "
            "Error!!! Position must be between 0 and 1999",
            "error: EtherCAT Master Devices List Row 2. Process Data Input Row 2. Position "
            "Error!!! Position must be between 0 and 1999"}));
    QVERIFY(h.modal.leftOpen.isEmpty());
    const std::vector<TESI_File> stored =
        Load_Configuration(h.state.files.EtherCAT_Master, h.state.files.ESI_Files);
    QCOMPARE(stored.size(), size_t(2));
    QVERIFY(!stored[1].Enable);
    QCOMPARE(stored[1].PD_In_Slot_List.size(), size_t(1));
    QCOMPARE(stored[1].PD_In_Slot_List[0].Entry_List[0].Position, std::string("-1"));
  }

  void reorderAndRemoveWithYesNoCancel() {
    Harness h;
    startWithProject(h);
    runEditor(h, [&](TFEtherCATMaster& editor) {
      // Three fixture files are added with addSlave's default device choice; their names in the
      // grid follow the order of adding.
      for (const char* file : {"process_data.xml", "slot_editor.xml", "pdo_mapping.xml"})
        addSlave(h, editor, fixtureEsi(file));
      const auto names = [&editor] {
        QStringList list;
        for (int r = 0; r < editor.EtherCAT_Devices->model()->rowCount(); ++r)
          list << cellText(*editor.EtherCAT_Devices, r, DeviceGridModel::kDeviceName);
        return list;
      };
      const QStringList added = {"Process data device", "Slot editor device", "Mapping device"};
      QCOMPARE(names(), added);
      // The first row does not move up, the last does not move down.
      editor.selectSlave(0);
      editor.Btn_Move_Up->click();
      editor.selectSlave(2);
      editor.Btn_Move_Down->click();
      QCOMPARE(names(), added);
      // A move takes the selection along.
      editor.selectSlave(0);
      editor.Btn_Move_Down->click();
      QCOMPARE(names(),
               (QStringList{"Slot editor device", "Process data device", "Mapping device"}));
      QCOMPARE(editor.selectedSlave(), 1);
      // Column 0 is renumbered after a move: row index 1 now shows 2.
      QCOMPARE(cellText(*editor.EtherCAT_Devices, 1, 0), QString("2"));
      editor.Btn_Move_Down->click();
      QCOMPARE(editor.selectedSlave(), 2);
      editor.Btn_Move_Up->click();
      editor.Btn_Move_Up->click();
      QCOMPARE(names(), added);
      QCOMPARE(editor.selectedSlave(), 0);

      // Only Yes removes.
      editor.selectSlave(1);
      // Answers are used in order: Cancel and No each leave the slave in place, and only the third
      // click, with Yes, removes it.
      h.prompts.answers = {Prompts::Answer::Cancel, Prompts::Answer::No, Prompts::Answer::Yes};
      editor.Btn_Delete_EtherCAT_Slave->click();
      editor.Btn_Delete_EtherCAT_Slave->click();
      QCOMPARE(names(), added);
      editor.Btn_Delete_EtherCAT_Slave->click();
      QCOMPARE(names(), (QStringList{"Process data device", "Mapping device"}));
      // Removing a slave keeps its ESI file in ESI_Files.
      QVERIFY(fs::is_regular_file(h.state.files.ESI_Files / "slot_editor.xml"));
      h.prompts.answers = {Prompts::Answer::Yes, Prompts::Answer::Yes};
      editor.Btn_Delete_EtherCAT_Slave->click();
      editor.Btn_Delete_EtherCAT_Slave->click();
      // The last one gone: one empty row, both process data tabs hidden.
      QVERIFY(editor.DevList.empty());
      QCOMPARE(deviceRow(editor, 0), QStringList(8, QString()));
      QVERIFY(!inputTabShown(editor) && !outputTabShown(editor));
      editor.Btn_Cancel->click();
    });
    // Five questions in all: three for the middle slave and one each for the last two.
    QCOMPARE(h.prompts.log()
                 .filter("yesnocancel: Do you really want to remove the selected "
                         "Device?")
                 .size(),
             5);
    // This session ends with Cancel and leaves no configuration file.
    QVERIFY(!fs::exists(h.state.files.EtherCAT_Master));
  }

  void reopeningALongLineDecodesEachFileOnce() {
    Harness h;
    startWithProject(h);
    const fs::path esi = h.state.files.ESI_Files;
    fs::create_directories(esi);
    fs::copy_file(fixtureEsi("slot_editor.xml"), esi / "slot_editor.xml");
    fs::copy_file(corpusEsi(kMultiDevice), esi / kMultiDevice);
    std::vector<TESI_File> line;
    // Even k use the multi-device file and odd k use slot_editor. The device index for even k is k
    // % 4 / 2: k=0 gives 0, k=2 gives 1, k=4 gives 0 again.
    for (int k = 0; k < 100; ++k) {
      TESI_File slave;
      const fs::path file = esi / (k % 2 ? "slot_editor.xml" : kMultiDevice);
      QVERIFY(slave.DecodeESI(file, esi));
      slave.DeviceIndex = k % 2 ? 0 : k % 4 / 2;
      QVERIFY(slave.PrepareDevice());
      slave.NodeAddress = std::to_string(k);
      line.push_back(std::move(slave));
    }
    QVERIFY(Save_Configuration(h.state.files.EtherCAT_Master, line));
    for (int opening = 0; opening < 2; ++opening) {
      runEditor(h, [&](TFEtherCATMaster& editor) {
        QCOMPARE(editor.DevList.size(), size_t(100));
        QCOMPARE(deviceRow(editor, 99)[DeviceGridModel::kNodeAddress], QString("99"));
        // One hundred slaves from two files cost two decodes on both openings, so the second
        // opening decodes nothing new.
        QCOMPARE(editor.esiCache.decodeCount(), size_t(2));
        editor.Btn_Cancel->click();
      });
    }
  }

  // A project of 30 files, far more than a cache counting files would keep: opening it again
  // decodes none. Copies of the smallest files of the test data under other names (each a file
  // of its own to the cache) keep the test quick.
  void reopeningAProjectOfManyFilesDecodesNothing() {
    Harness h;
    startWithProject(h);
    const fs::path esi = h.state.files.ESI_Files;
    fs::create_directories(esi);
    std::vector<fs::path> files;
    // Every .xml file directly in the test data's esi folder is collected.
    for (const auto& entry : fs::directory_iterator(fs::path(QUILLON_TESTDATA_DIR) / "esi"))
      if (entry.is_regular_file() && entry.path().extension() == ".xml")
        files.push_back(entry.path());
    // Sorting by size, and by path when sizes are equal, gives a fixed order with the smallest
    // files first.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
      return std::pair(fs::file_size(a), a) < std::pair(fs::file_size(b), b);
    });
    std::vector<TESI_File> line;
    // k % 10 % files.size() cycles through the ten smallest files, or all of them if there are
    // fewer. The k prefix gives each copy its own name. The bound of 30 * files.size() ends the
    // loop if too few files decode.
    for (std::size_t k = 0; line.size() < 30 && k < 30 * files.size(); ++k) {
      const fs::path& file = files[k % 10 % files.size()];
      const fs::path copy = esi / (std::to_string(k) + "_" + file.filename().string());
      fs::copy_file(file, copy);
      TESI_File slave;
      // A copy that fails to decode or has no device is deleted and skipped, so only usable files
      // take part.
      if (!slave.DecodeESI(copy, esi) || slave.DeviceCount() == 0) {
        fs::remove(copy);
        continue;
      }
      slave.DeviceIndex = 0;
      QVERIFY(slave.PrepareDevice());
      line.push_back(std::move(slave));
    }
    QCOMPARE(line.size(), size_t(30));
    QVERIFY(Save_Configuration(h.state.files.EtherCAT_Master, line));
    for (int opening = 0; opening < 3; ++opening) {
      runEditor(h, [&](TFEtherCATMaster& editor) {
        QCOMPARE(editor.DevList.size(), line.size());
        // On each of the three openings the decode count equals the 30 slaves, so files decoded on
        // the first opening are not decoded again.
        QCOMPARE(editor.esiCache.decodeCount(), line.size());
        editor.Btn_Cancel->click();
      });
    }
  }

  void theDemoProjectOpensAndPassesTheCheck() {
    Harness h;
    h.start();
    // The demo line from the examples folder is copied into the projects folder and opened; OK
    // must pass with no prompt.
    const fs::path demo = fs::path(QUILLON_FIXTURES_DIR) / ".." / ".." / "examples" / "DemoLine";
    fs::copy(demo, h.state.Projects_Dir / "DemoLine", fs::copy_options::recursive);
    openProject(h.state, "DemoLine");
    runEditor(h, [&](TFEtherCATMaster& editor) {
      QCOMPARE(editor.DevList.size(), size_t(3));
      for (int row = 0; row < 3; ++row)
        QVERIFY(!deviceRow(editor, row)[DeviceGridModel::kNodeAddress].isEmpty());
      editor.Btn_OK->click();
    });
    QCOMPARE(h.prompts.log(), QStringList());
    QVERIFY(h.modal.leftOpen.isEmpty());
  }

  void filesThatCannotBeAdded() {
    Harness h;
    startWithProject(h);
    QTemporaryDir elsewhere;
    const fs::path other(elsewhere.path().toStdString());
    // A modular file whose module file did not come along.
    fs::copy_file(corpusEsi(kModular), other / kModular);
    // Not XML at all.
    std::ofstream(other / "broken.xml") << "<EtherCATInfo><Descriptions>";
    // Well-formed, no device.
    std::ofstream(other / "nodevice.xml") << "<EtherCATInfo><Vendor><Name>V</Name></Vendor>"
                                             "<Descriptions><Devices/></Descriptions>"
                                             "</EtherCATInfo>";
    runEditor(h, [&](TFEtherCATMaster& editor) {
      addSlave(h, editor, other / kModular);
      QVERIFY(!fs::exists(h.state.files.ESI_Files / kModular));  // no copy stays
      addSlave(h, editor, other / "broken.xml");
      addSlave(h, editor, other / "nodevice.xml");
      // The selection dialog cancelled.
      h.prompts.files.push_back(toQString(corpusEsi(kMultiDevice)));
      // Rejecting the device selection dialog adds nothing.
      h.modal.expect([](QDialog& d) { d.reject(); });
      editor.Btn_Add_EtherCAT_Slave->click();
      QVERIFY(editor.DevList.empty());
      // None of these adds left a file behind.
      QVERIFY(fs::is_empty(h.state.files.ESI_Files));
      // A file already in ESI_Files is taken as it is, without its module file.
      fs::copy_file(other / kModular, h.state.files.ESI_Files / kModular);
      // A file that is already in ESI_Files is added as it is, even though its module file is
      // missing.
      addSlave(h, editor, h.state.files.ESI_Files / kModular, 0);
      QCOMPARE(editor.DevList.size(), size_t(1));
      // No answers the unsaved-changes question, so nothing is saved.
      h.prompts.answers.push_back(Prompts::Answer::No);
      editor.Btn_Cancel->click();
    });
    const QString malformed = "error: Error!! File Malformed or No All Reference Files Found";
    // The test expects exactly two copies of the malformed-file error.
    QCOMPARE(h.prompts.log().filter("error"), (QStringList{malformed, malformed}));
    QVERIFY(h.modal.leftOpen.isEmpty());
  }

  void cancelAsksOnlyAfterAnEdit() {
    Harness h;
    startWithProject(h);
    runEditor(h, [&](TFEtherCATMaster& editor) {
      addSlave(h, editor, fixtureEsi("process_data.xml"));
      placeEverything(editor);
      editor.Btn_OK->click();
    });
    const std::string saved = readText(h.state.files.EtherCAT_Master);
    h.prompts.clear();
    const QString question =
        "yesnocancel: The EtherCAT configuration has changes that are not saved. Save them now?";
    // Nothing changed: Cancel, Escape and the close box close at once.
    for (int way = 0; way < 3; ++way) {
      runEditor(h, [&](TFEtherCATMaster& editor) {
        QVERIFY(!editor.hasUnsavedChanges());
        // A value typed over with the same text is no change.
        setCell(*editor.EtherCAT_Devices, 0, DeviceGridModel::kNodeAddress, QString("1"));
        if (way == 0) editor.Btn_Cancel->click();
        if (way == 1) QTest::keyClick(&editor, Qt::Key_Escape);
        if (way == 2) editor.close();
        QVERIFY(!editor.isVisible());
      });
    }
    QCOMPARE(h.prompts.log(), QStringList());

    // After an edit each way asks; Cancel stays, No discards, Yes saves through OK's check.
    struct Case {
      const char* name;
      int way;  // 0 Cancel, 1 Escape, 2 the close box
      QList<Prompts::Answer> answers;
      bool saved;
    };
    const Case cases[] = {
        {"stay, then discard", 0, {Prompts::Answer::Cancel, Prompts::Answer::No}, false},
        {"Escape, discard", 1, {Prompts::Answer::No}, false},
        {"close box, save", 2, {Prompts::Answer::Yes}, true},
    };
    for (const Case& c : cases) {
      h.prompts.clear();
      fs::remove(h.state.files.EtherCAT_Master);
      // Before each case the saved file is restored, so every case starts from the same stored
      // slave.
      std::ofstream(h.state.files.EtherCAT_Master, std::ios::binary) << saved;
      runEditor(h, [&](TFEtherCATMaster& editor) {
        // Typed and not yet committed: still a change.
        typeInCell(*editor.EtherCAT_Devices, 0, DeviceGridModel::kMnemonic, "changed");
        // Each answer is queued before its close attempt, and the editor stays open only after
        // Cancel.
        for (const Prompts::Answer answer : c.answers) {
          h.prompts.answers.push_back(answer);
          if (c.way == 0) editor.Btn_Cancel->click();
          if (c.way == 1) QTest::keyClick(&editor, Qt::Key_Escape);
          if (c.way == 2) editor.close();
          QCOMPARE(editor.isVisible(), answer == Prompts::Answer::Cancel);
        }
      });
      // Each close attempt asks the question once.
      QCOMPARE(h.prompts.log(), QStringList(c.answers.size(), question));
      const std::vector<TESI_File> stored =
          Load_Configuration(h.state.files.EtherCAT_Master, h.state.files.ESI_Files);
      QCOMPARE(stored.size(), size_t(1));
      // The typed mnemonic reaches the file only in the case answered Yes.
      QCOMPARE(stored[0].Mnemonic, std::string(c.saved ? "changed" : ""));
    }
    // Yes with a value the check refuses: the error is shown and the editor stays open.
    h.prompts.clear();
    runEditor(h, [&](TFEtherCATMaster& editor) {
      // 70000 is above 65535. After Yes, the OK check shows its error and the editor stays open;
      // the second Cancel, answered No, discards the value.
      setCell(*editor.EtherCAT_Devices, 0, DeviceGridModel::kNodeAddress, QString("70000"));
      h.prompts.answers = {Prompts::Answer::Yes, Prompts::Answer::No};
      editor.Btn_Cancel->click();
      QVERIFY(editor.isVisible());
      editor.Btn_Cancel->click();
      QVERIFY(!editor.isVisible());
    });
    // The log holds the question, the error and the question again, and the file keeps node
    // address 1.
    QCOMPARE(h.prompts.log().size(), 3);
    QVERIFY(h.prompts.log()[1].startsWith("error: "));
    QCOMPARE(
        Load_Configuration(h.state.files.EtherCAT_Master, h.state.files.ESI_Files)[0].NodeAddress,
        std::string("1"));
    QVERIFY(h.modal.leftOpen.isEmpty());
  }

  void aSameNamedFileWithOtherContentIsAskedAbout() {
    Harness h;
    startWithProject(h);
    QTemporaryDir first, second;
    const fs::path a = fs::path(first.path().toStdString()) / "device.xml";
    const fs::path b = fs::path(second.path().toStdString()) / "device.xml";
    fs::copy_file(fixtureEsi("process_data.xml"), a);
    fs::copy_file(fixtureEsi("pdo_mapping.xml"), b);
    const fs::path copy = h.state.files.ESI_Files / "device.xml";
    // The expected question text; the slave count is replaced with 2, 2 and 3 below to match each
    // ask.
    const QString question =
        "yesnocancel: A different ESI file of this name is already in the project, used by 2 "
        "slave(s) of the line. Yes: replace it (those slaves will be decoded from the new file); "
        "No: use the existing file; Cancel: add nothing. File: device.xml";
    runEditor(h, [&](TFEtherCATMaster& editor) {
      addSlave(h, editor, a);
      addSlave(h, editor, a);  // the same content: no question
      // Each of the two adds shows only the open prompt.
      QCOMPARE(h.prompts.log(), QStringList{"open: "} + QStringList{"open: "});
      h.prompts.clear();
      const std::string original = readText(copy);
      h.prompts.answers = {Prompts::Answer::Cancel};
      // With Cancel nothing is added and the copy in ESI_Files is left as it was.
      addSlave(h, editor, b);
      QCOMPARE(editor.DevList.size(), size_t(2));
      QCOMPARE(readText(copy), original);
      h.prompts.answers = {Prompts::Answer::No};
      // With No the existing file is used, so the third slave is decoded from it and has the same
      // device name as the first.
      addSlave(h, editor, b);
      QCOMPARE(editor.DevList.size(), size_t(3));
      QCOMPARE(readText(copy), original);
      QCOMPARE(editor.DevList[2].Device()->Name, editor.DevList[0].Device()->Name);
      h.prompts.answers = {Prompts::Answer::Yes};
      // With Yes the copy is replaced by b, and the new slave is decoded from it with a different
      // device name.
      addSlave(h, editor, b);
      QCOMPARE(editor.DevList.size(), size_t(4));
      QCOMPARE(readText(copy), readText(b));
      QVERIFY(editor.DevList[3].Device()->Name != editor.DevList[0].Device()->Name);
      h.prompts.answers = {Prompts::Answer::No};
      editor.Btn_Cancel->click();
    });
    QStringList expected;
    // The count in the question grows from 2 to 3 after the slave added with No.
    for (const char* count : {"2", "2", "3"}) {
      expected << "open: " << QString(question).replace("used by 2", QString("used by ") + count);
    }
    // The final Cancel asks about the unsaved slaves.
    expected << "yesnocancel: The EtherCAT configuration has changes that are not saved. Save "
                "them now?";
    QCOMPARE(h.prompts.log(), expected);
    QVERIFY(h.modal.leftOpen.isEmpty());
  }
};

QUILLON_GUI_TEST(EtherCATMasterTest)
#include "EtherCATMasterTest.moc"
