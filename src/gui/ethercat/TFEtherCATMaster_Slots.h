#pragma once

#include <vector>

#include "core/esi/EsiFile.h"
#include "gui/common/DialogFrame.h"

class QLabel;
class QLineEdit;
class QTableView;

namespace quillon::gui {

class FilterBox;
class FilterProxy;

class TextGridModel;

// "Configuration Slots": places a module in each slot instance of a modular slave, or
// empties it. Every showing starts from a fresh working copy (`CS_List`) of the slave's slots
// (`ESIFile`); "OK" checks the minimum number of modules of each slot, and the editor then
// applies the copy.
class TFEtherCATMaster_Slots : public DialogFrame {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 1160;
  static constexpr int kClientHeight = 337;

  TFEtherCATMaster_Slots(AppState& state, Services& services, QWidget* parent);

  void Set_Lang() override;
  // Copies the slave's slots, fills the instance grid and selects its first row.
  void FormShow() override;

  // Rebuilds the modules that may go into the slot of the selected instance row.
  void Update_Module_List();
  // "Select Module", "Clear Slot", "OK".
  void Btn_SelectModuleClick();
  void Btn_ClestSlotClick();
  void Btn_OKClick();

  TESI_File* ESIFile = nullptr;
  std::vector<TSlot_Def> CS_List;
  std::vector<TModuleForSlot> ModulesListForSlot;

  QLabel* LTitle_Slots = nullptr;
  QLabel* LTitle_Modules = nullptr;
  QTableView* ACG_Slots = nullptr;
  QTableView* ACG_Modules = nullptr;
  // The filter box over the module list (name, ident, class, any part).
  QLineEdit* E_Filter_Modules = nullptr;
  QLabel* L_Filter_Modules_Count = nullptr;
  QPushButton* Btn_SelectModule = nullptr;
  QPushButton* Btn_ClestSlot = nullptr;

 private:
  void fillSlots();
  void fillInstanceRow(int row);
  int selectedInstance() const;
  int selectedModule() const;

  TextGridModel* slotModel_ = nullptr;
  TextGridModel* moduleModel_ = nullptr;
  FilterProxy* moduleProxy_ = nullptr;
  FilterBox* moduleFilter_ = nullptr;
};

}  // namespace quillon::gui
