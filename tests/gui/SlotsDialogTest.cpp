// "Slots Config" of the EtherCAT master editor: the slot dialog driven from the editor.
#include <QtTest>

#include "EtherCATEditorDriver.h"
#include "GuiTest.h"
#include "gui/ethercat/TFEtherCATMaster_Slots.h"

using namespace quillon;
using namespace quillon::gui;
using namespace quillon::gui::test;

namespace {

// Display texts of column `c`, top to bottom.
QStringList column(const QTableView& grid, int c) {
  QStringList texts;
  for (int r = 0; r < grid.model()->rowCount(); ++r)
    texts << cellText(grid, r, c);
  return texts;
}

void clickInstance(TFEtherCATMaster_Slots& dialog, int row) {
  const QModelIndex index = dialog.ACG_Slots->model()->index(row, 0);
  dialog.ACG_Slots->setCurrentIndex(index);
  // Emits clicked as a mouse click would, so whatever the dialog attaches to clicked, such as
  // refreshing the module grid, runs.
  emit dialog.ACG_Slots->clicked(index);
}

// The instance is clicked first because that refreshes the module grid; a module row selected
// before would belong to the previous instance's list.
void placeModule(TFEtherCATMaster_Slots& dialog, int instanceRow, int moduleRow) {
  clickInstance(dialog, instanceRow);
  dialog.ACG_Modules->selectRow(moduleRow);
  dialog.Btn_SelectModule->click();
}

void runSlots(Harness& h, TFEtherCATMaster& editor,
              const std::function<void(TFEtherCATMaster_Slots&)>& script) {
  // The expectation is armed before the click, which opens the dialog modally.
  h.modal.expect([script](QDialog& d) { script(static_cast<TFEtherCATMaster_Slots&>(d)); });
  editor.Btn_Slots_Conf_EtherCAT_Slave->click();
}

}  // namespace

class SlotsDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void instancesModulesAndPlacements() {
    Harness h;
    startWithProject(h);
    runEditor(h, [&](TFEtherCATMaster& editor) {
      addSlave(h, editor, fixtureEsi("slot_editor.xml"));
      QTableView& input = *editor.ACG_EtherCATM_PD_Input;
      // Two fixed entries, then one slot entry per default module of the two Left instances.
      // Slot entries name their slot, instance and module: "slot.instance: module".
      QCOMPARE(column(input, ProcessDataModel::kSlot),
               (QStringList{"", "", "1.1: One channel", "1.2: One channel"}));
      // Placements on a fixed entry (row 0) and on the second Left slot entry (row 3), to check
      // which survive the dialog.
      setCell(input, 0, ProcessDataModel::kPosition, "1");
      setCell(input, 3, ProcessDataModel::kPosition, "3");

      runSlots(h, editor, [&](TFEtherCATMaster_Slots& dialog) {
        QCOMPARE(dialog.windowTitle(), QString("EtherCAT Master - Configuration Slots"));
        QCOMPARE(dialog.size(), QSize(1160, 520));
        QCOMPARE(dialog.Btn_ClestSlot->text(), QString("Clear Slot"));
        const QTableView& instances = *dialog.ACG_Slots;
        // 2 + 3 instances, flatly numbered, named after their slot.
        QCOMPARE(column(instances, 0),
                 (QStringList{"Left_0", "Left_1", "Right_0", "Right_1", "Right_2"}));
        QCOMPARE(column(instances, 1), (QStringList{"One channel", "One channel", "", "", ""}));
        QCOMPARE(cellText(instances, 0, 2), QString("#x00000001"));
        QCOMPARE(cellText(instances, 0, 3), QString("IO"));
        // The first row is selected: the modules of the slot by ident.
        QCOMPARE(column(*dialog.ACG_Modules, 1), (QStringList{"One channel", "Two channels"}));
        QCOMPARE(column(*dialog.ACG_Modules, 0), (QStringList{"1", "2"}));
        // A slot by class offers every module of each of its classes.
        clickInstance(dialog, 3);
        QCOMPARE(
            column(*dialog.ACG_Modules, 1),
            (QStringList{"One channel", "Two channels", "Fourth of class IO", "Other module"}));
        // Right_1 is row 3; module row 1 is "Two channels".
        placeModule(dialog, 3, 1);
        QCOMPARE(cellText(instances, 3, 1), QString("Two channels"));
        QCOMPARE(cellText(instances, 3, 0), QString("Right_1"));
        // Without a module row selected nothing happens.
        dialog.ACG_Modules->clearSelection();
        clickInstance(dialog, 4);
        dialog.Btn_SelectModule->click();
        QCOMPARE(cellText(instances, 4, 1), QString());
        dialog.Btn_OK->click();
      });
      // Right_1's entries come behind Left_1's, unplaced; the other placements stay.
      const QStringList slotCells = column(input, ProcessDataModel::kSlot);
      // Two fixed entries, one each for Left_0 and Left_1, and two more now that Right_1 holds
      // "Two channels".
      QCOMPARE(slotCells.size(), 6);
      QVERIFY(slotCells[0].isEmpty() && slotCells[1].isEmpty());
      for (int row = 2; row < 6; ++row)
        QVERIFY(slotCells[row].contains(QRegularExpression("^[0-9]+\\.[0-9]+")));
      QCOMPARE(column(input, ProcessDataModel::kPosition), (QStringList{"1", "", "", "3", "", ""}));
      // The third slot entry of the first device, as recorded in DevList.
      QCOMPARE(editor.DevList[0].PD_In_Slot_List[2].Index, std::string("0x1A02"));
      h.prompts.answers.push_back(Prompts::Answer::No);  // discard the line
      editor.Btn_Cancel->click();
    });
    QVERIFY(h.modal.leftOpen.isEmpty());
  }

  void minimumKeepsTheDialogOpenAndCancelDiscards() {
    Harness h;
    startWithProject(h);
    runEditor(h, [&](TFEtherCATMaster& editor) {
      addSlave(h, editor, fixtureEsi("slot_editor.xml"));
      runSlots(h, editor, [&](TFEtherCATMaster_Slots& dialog) {
        clickInstance(dialog, 0);
        // Clearing both Left instances leaves no module placed, which OK refuses with an error
        // while the dialog stays open.
        dialog.Btn_ClestSlot->click();
        clickInstance(dialog, 1);
        dialog.Btn_ClestSlot->click();
        QCOMPARE(column(*dialog.ACG_Slots, 1), (QStringList{"", "", "", "", ""}));
        QCOMPARE(cellText(*dialog.ACG_Slots, 1, 0), QString("Left_1"));
        dialog.Btn_OK->click();
        QVERIFY(dialog.isVisible());
        dialog.Btn_Cancel->click();
      });
      // After Cancel the slave still has its default module and the input list its four rows.
      QCOMPARE(editor.DevList[0].Slots_List[0].Select_Module[0].Name, std::string("One channel"));
      QCOMPARE(editor.ACG_EtherCATM_PD_Input->model()->rowCount(), 4);
      // The next showing starts from the slave again.
      runSlots(h, editor, [&](TFEtherCATMaster_Slots& dialog) {
        QCOMPARE(cellText(*dialog.ACG_Slots, 0, 1), QString("One channel"));
        clickInstance(dialog, 0);
        dialog.Btn_ClestSlot->click();
        dialog.Btn_OK->click();  // one module left: enough
      });
      // Clearing Left_0 removed its slot entry: 4 rows become 3.
      QCOMPARE(editor.ACG_EtherCATM_PD_Input->model()->rowCount(), 3);

      // A slave without slots.
      addSlave(h, editor, fixtureEsi("pdo_mapping.xml"));
      // With a slave without slots selected the button is disabled; calling Slots_Config directly
      // gives a warning instead of the dialog.
      QVERIFY(!editor.Btn_Slots_Conf_EtherCAT_Slave->isEnabled());
      editor.Slots_Config();
      h.prompts.answers.push_back(Prompts::Answer::No);  // discard the line
      editor.Btn_Cancel->click();
    });
    // Only the error and warning lines of the prompt log are compared, one from each case above.
    QCOMPARE(h.prompts.log().filter(QRegularExpression("^(error|warning)")),
             (QStringList{"error: Error!! the Minimun Modules selected mus be 1",
                          "warning: No Slots present in this EtherCAT Slave device!"}));
    QVERIFY(h.modal.leftOpen.isEmpty());
  }
};

QUILLON_GUI_TEST(SlotsDialogTest)
#include "SlotsDialogTest.moc"
