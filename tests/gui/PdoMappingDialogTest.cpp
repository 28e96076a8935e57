// "PDO Map" of the EtherCAT master editor: the PDO mapping dialog and the entry insertion
// dialog, driven from the editor with scripted dialogs and prompts.
#include <QtTest>

#include "EtherCATEditorDriver.h"
#include "GuiTest.h"
#include "gui/ethercat/TFEtherCATMaster_PDO_Map_Insert.h"
#include "gui/ethercat/TFEtherCATMaster_PDO_Mapping.h"

using namespace quillon;
using namespace quillon::gui;
using namespace quillon::gui::test;

namespace {

// Rows of the fixture's PDO grid: TxPdos A to D and a fixed one, then two RxPdos.
constexpr int kA = 0;
constexpr int kB = 1;
constexpr int kC = 2;
constexpr int kD = 3;
constexpr int kFixed = 4;

QStringList column(const QTableView& grid, int c, int role = Qt::DisplayRole) {
  QStringList texts;
  for (int r = 0; r < grid.model()->rowCount(); ++r)
    texts << cellText(grid, r, c, role);
  return texts;
}

// Clicks the check box of PDO row `row`.
void clickBox(TFEtherCATMaster_PDO_Mapping& dialog, int row, bool checked) {
  setCell(*dialog.ACG_PDO_Map, row, 0, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

void showPdo(TFEtherCATMaster_PDO_Mapping& dialog, int row) {
  const QModelIndex index = dialog.ACG_PDO_Map->model()->index(row, 1);
  dialog.ACG_PDO_Map->setCurrentIndex(index);
  emit dialog.ACG_PDO_Map->clicked(index);
}

// Opens "PDO Map" on the selected slave with `script` acting on the dialog.
void runMapping(Harness& h, TFEtherCATMaster& editor,
                const std::function<void(TFEtherCATMaster_PDO_Mapping&)>& script) {
  h.modal.expect([script](QDialog& d) { script(static_cast<TFEtherCATMaster_PDO_Mapping&>(d)); });
  editor.Btn_PDO_Mapping_EtherCAT_Slave->click();
}

}  // namespace

class PdoMappingDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void selectionRulesInsertAndRemove() {
    Harness h;
    startWithProject(h);
    runEditor(h, [&](TFEtherCATMaster& editor) {
      addSlave(h, editor, fixtureEsi("pdo_mapping.xml"));
      runMapping(h, editor, [&](TFEtherCATMaster_PDO_Mapping& dialog) {
        QCOMPARE(dialog.windowTitle(), QString("EtherCAT Master - PDO Map"));
        QCOMPARE(dialog.size(), QSize(960, 520));
        const QTableView& pdos = *dialog.ACG_PDO_Map;
        QCOMPARE(column(pdos, 1), (QStringList{"Inputs A", "Inputs B", "Inputs C", "Inputs D",
                                               "Fixed inputs", "Outputs", "Outputs B"}));
        QCOMPARE(column(pdos, 0, Qt::EditRole), (QStringList{"Y", "N", "N", "N", "N", "Y", "N"}));
        QCOMPARE(column(pdos, 2),
                 (QStringList{"Input", "Input", "Input", "Input", "Input", "Output", "Output"}));
        QCOMPARE(cellText(pdos, kFixed, 3), QString("False"));
        QCOMPARE(cellText(pdos, kA, 3), QString("True"));
        // Nothing shown yet.
        QCOMPARE(dialog.ACG_Desc_PDO->model()->rowCount(), 1);
        QVERIFY(!dialog.Btn_AddPDO->isEnabled());

        // A excludes B; C maps an object A maps: both refused, the box stays cleared.
        clickBox(dialog, kB, true);
        clickBox(dialog, kC, true);
        QCOMPARE(cellText(pdos, kB, 0, Qt::EditRole), QString("N"));
        QCOMPARE(cellText(pdos, kC, 0, Qt::EditRole), QString("N"));
        // D excludes A, but only A's list counts when D is selected.
        clickBox(dialog, kD, true);
        QCOMPARE(cellText(pdos, kD, 0, Qt::EditRole), QString("Y"));

        // A's content: the fixed entry stays, the other goes.
        showPdo(dialog, kA);
        const QTableView& content = *dialog.ACG_Desc_PDO;
        QCOMPARE(column(content, 0), (QStringList{"Word", "Byte"}));
        QCOMPARE(cellText(content, 1, 1), QString("#x6000"));
        QCOMPARE(cellText(content, 1, 4), QString("USINT"));
        QVERIFY(dialog.Btn_AddPDO->isEnabled() && dialog.Btn_DeletePDO->isEnabled());
        dialog.ACG_Desc_PDO->selectRow(0);
        dialog.Btn_DeletePDO->click();
        QCOMPARE(column(content, 0), (QStringList{"Word", "Byte"}));
        dialog.ACG_Desc_PDO->selectRow(1);
        dialog.Btn_DeletePDO->click();
        QCOMPARE(column(content, 0), (QStringList{"Word"}));

        // Insert: the object freed by the removal is offered, and stays offered once inserted.
        const auto insertRow = [&](int row, int expectedRows) {
          h.modal.expect([row, expectedRows](QDialog& d) {
            auto& insert = static_cast<TFEtherCATMaster_PDO_Map_Insert&>(d);
            QCOMPARE(insert.windowTitle(), QString("EtherCAT Master - Insert PDO Entry"));
            QCOMPARE(insert.ACG_PDO_Insert->model()->rowCount(), expectedRows);
            QCOMPARE(cellText(*insert.ACG_PDO_Insert, 0, 0), QString("Inputs\\Byte"));
            insert.ACG_PDO_Insert->selectRow(row);
            insert.Btn_OK->click();
          });
          dialog.Btn_AddPDO->click();
        };
        insertRow(1, 3);  // "Counter"
        insertRow(1, 3);  // offered again
        QCOMPARE(column(content, 0), (QStringList{"Word", "Counter", "Counter"}));
        // An inserted object is removed by its row.
        dialog.ACG_Desc_PDO->selectRow(2);
        dialog.Btn_DeletePDO->click();
        QCOMPARE(column(content, 0), (QStringList{"Word", "Counter"}));

        // A fixed PDO: content shown, buttons disabled.
        showPdo(dialog, kFixed);
        QCOMPARE(column(content, 0), (QStringList{"F"}));
        QVERIFY(!dialog.Btn_AddPDO->isEnabled() && !dialog.Btn_DeletePDO->isEnabled());
        // "Add PDO" on a PDO that is not selected does nothing.
        showPdo(dialog, kB);
        dialog.Btn_AddPDO->click();
        QCOMPARE(column(content, 0), (QStringList{"Extra"}));
        dialog.Btn_OK->click();
      });
      // The fixed input list now follows the mapping: A (Word, Counter), then D.
      const QTableView& input = *editor.ACG_EtherCATM_PD_Input;
      QCOMPARE(column(input, 2, Qt::ToolTipRole),
               (QStringList{"Mapping device_Inputs A_Word", "Mapping device_Inputs A_Counter",
                            "Mapping device_Inputs D_D"}));
      QCOMPARE(column(input, 2), (QStringList{"Inputs A_Word", "Inputs A_Counter", "Inputs D_D"}));

      // Deselect and select again: every ESI entry back, nothing inserted. Cancel keeps
      // the applied mapping.
      runMapping(h, editor, [&](TFEtherCATMaster_PDO_Mapping& dialog) {
        QCOMPARE(cellText(*dialog.ACG_PDO_Map, kD, 0, Qt::EditRole), QString("Y"));
        clickBox(dialog, kD, false);
        clickBox(dialog, kA, false);
        clickBox(dialog, kA, true);
        QCOMPARE(column(*dialog.ACG_Desc_PDO, 0), (QStringList{"Word", "Byte"}));
        // With D selected, A is refused: D's exclude list names it.
        clickBox(dialog, kD, true);
        clickBox(dialog, kA, false);
        clickBox(dialog, kA, true);
        QCOMPARE(cellText(*dialog.ACG_PDO_Map, kA, 0, Qt::EditRole), QString("N"));
        dialog.Btn_Cancel->click();
      });
      QCOMPARE(editor.ACG_EtherCATM_PD_Input->model()->rowCount(), 3);
      h.prompts.answers.push_back(Prompts::Answer::No);  // discard the line
      editor.Btn_Cancel->click();
    });
    QCOMPARE(h.prompts.log().filter("error"),
             (QStringList{"error: It is not possible to select this PDO for exclude rules",
                          "error: It is not possible to select this PDO for Index/SubIndex "
                          "already used",
                          "error: It is not possible to select this PDO for exclude rules"}));
    QVERIFY(h.modal.leftOpen.isEmpty());
    QVERIFY(h.modal.unexpected.isEmpty());
  }

  void okKeepsThePlacementsOfEntriesThatStay() {
    Harness h;
    startWithProject(h);
    runEditor(h, [&](TFEtherCATMaster& editor) {
      addSlave(h, editor, fixtureEsi("pdo_mapping.xml"));
      QTableView& input = *editor.ACG_EtherCATM_PD_Input;
      QTableView& output = *editor.ACG_EtherCATM_PD_Output;
      setCell(input, 1, ProcessDataModel::kPosition, "7");
      setCell(output, 0, ProcessDataModel::kPosition, "8");
      // A change undone before OK is no change.
      runMapping(h, editor, [&](TFEtherCATMaster_PDO_Mapping& dialog) {
        clickBox(dialog, kD, true);
        clickBox(dialog, kD, false);
        dialog.Btn_OK->click();
      });
      QCOMPARE(cellText(input, 1, ProcessDataModel::kPosition), QString("7"));
      // A real change adds D's entry unplaced; the entries that stay, in both directions,
      // keep their places.
      runMapping(h, editor, [&](TFEtherCATMaster_PDO_Mapping& dialog) {
        clickBox(dialog, kD, true);
        dialog.Btn_OK->click();
      });
      QCOMPARE(input.model()->rowCount(), 3);
      QCOMPARE(cellText(input, 1, ProcessDataModel::kPosition), QString("7"));
      QCOMPARE(cellText(input, 2, ProcessDataModel::kPosition), QString());
      QCOMPARE(cellText(output, 0, ProcessDataModel::kPosition), QString("8"));
      h.prompts.answers.push_back(Prompts::Answer::No);  // discard the line
      editor.Btn_Cancel->click();
    });
    QVERIFY(h.modal.leftOpen.isEmpty());
  }
};

QUILLON_GUI_TEST(PdoMappingDialogTest)
#include "PdoMappingDialogTest.moc"
