#pragma once

#include <vector>

#include "core/esi/DeviceChoice.h"
#include "gui/common/DialogFrame.h"

class QLabel;
class QLineEdit;
class QTableView;

namespace quillon::gui {

class DeviceChoiceModel;
class FilterBox;
class FilterProxy;

// "Select Device": when an ESI file describes several devices, lists them (name, vendor,
// product code and revision exactly as the file writes them) and lets the user pick the one
// the slave is. Every opening starts at the top of the list with the first row selected and
// the filter box empty; the filter box (name, product code, revision, any part) narrows the
// list; Enter or a double click chooses; OK is enabled only while a row is selected.
class TFEtherCATMaster_SelectDev : public DialogFrame {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 1000;
  static constexpr int kClientHeight = 337;

  TFEtherCATMaster_SelectDev(AppState& state, Services& services, QWidget* parent);

  void Set_Lang() override;

  // Fills the grid with one row per device, scrolled to the top, the first row selected.
  void Fill(const std::vector<TDeviceChoiceRow>& rows);
  // The position of the selected row (the device's position in the file), or -1.
  int SelectedDevice() const;
  // Fills the grid, shows the dialog and returns the chosen device's position, or -1 when the
  // user cancels: the DeviceChooser the core's loading asks.
  int ChooseDevice(const std::vector<TDeviceChoiceRow>& rows);

  QLineEdit* E_Filter = nullptr;
  QLabel* L_Filter_Count = nullptr;
  QTableView* ACG = nullptr;

 private:
  void Btn_OKClick();
  void updateOk();

  DeviceChoiceModel* model_ = nullptr;
  FilterProxy* proxy_ = nullptr;
  FilterBox* filterBox_ = nullptr;
};

}  // namespace quillon::gui
