#pragma once

#include <vector>

#include "core/esi/ProcessData.h"
#include "gui/common/DialogFrame.h"

class QLabel;
class QLineEdit;
class QTableView;

namespace quillon::gui {

class FilterBox;
class FilterProxy;

class TextGridModel;

// "Insert PDO Entry": lists the dictionary objects that may still be inserted into a PDO and
// lets the user pick one.
class TFEtherCATMaster_PDO_Map_Insert : public DialogFrame {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 660;
  static constexpr int kClientHeight = 337;

  TFEtherCATMaster_PDO_Map_Insert(AppState& state, Services& services, QWidget* parent);

  void Set_Lang() override;

  // Fills the grid with one row per object (name, index, sub-index, bit size, data type),
  // nothing selected.
  void Fill(const std::vector<const TPDOMapVar*>& candidates);
  // The position of the selected object among the candidates (whatever the filter shows), or
  // -1.
  int SelectedEntry() const;

  QLineEdit* E_Filter = nullptr;
  QLabel* L_Filter_Count = nullptr;
  QTableView* ACG_PDO_Insert = nullptr;

 private:
  TextGridModel* model_ = nullptr;
  FilterProxy* proxy_ = nullptr;
  FilterBox* filterBox_ = nullptr;
};

}  // namespace quillon::gui
