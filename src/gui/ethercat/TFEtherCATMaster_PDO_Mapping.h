#pragma once

#include "core/esi/EsiFile.h"
#include "gui/common/DialogFrame.h"

class QTableView;

namespace quillon::gui {

class TextGridModel;
class TFEtherCATMaster_PDO_Map_Insert;

// "PDO Map": which PDOs of one slave are exchanged, and the content of a PDO that may be
// changed (entries left out, dictionary objects inserted). Works on the working copy the
// editor made in the slave (`Device`); the editor applies it after "OK".
class TFEtherCATMaster_PDO_Mapping : public DialogFrame {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 960;
  static constexpr int kClientHeight = 337;

  TFEtherCATMaster_PDO_Mapping(AppState& state, Services& services, QWidget* parent);

  // The dialog that offers the objects to insert, created after this one.
  void setInsertDialog(TFEtherCATMaster_PDO_Map_Insert* insert) { insert_ = insert; }

  void Set_Lang() override;
  // Fills the PDO grid from the working copy and empties the content grid.
  void FormShow() override;

  // Shows the content of PDO `number` (TxPdos first) and enables "Add PDO" and "Remove PDO"
  // for a PDO that is not fixed.
  void Show_Data_PDO(int number);
  // The check box of row `row` changed to `checked`: the selection rules decide.
  void ACG_PDO_MapCheckBoxChange(int row, bool checked);
  // "Add PDO" and "Remove PDO".
  void Insert_PDO();
  void Remove_PDO();

  TESI_File* Device = nullptr;

  QTableView* ACG_PDO_Map = nullptr;
  QTableView* ACG_Desc_PDO = nullptr;
  QPushButton* Btn_AddPDO = nullptr;
  QPushButton* Btn_DeletePDO = nullptr;

 private:
  void fillPdoRow(int row);
  int selectedPdo() const;

  TextGridModel* pdoModel_ = nullptr;
  TextGridModel* contentModel_ = nullptr;
  TFEtherCATMaster_PDO_Map_Insert* insert_ = nullptr;
};

}  // namespace quillon::gui
