#pragma once

#include "core/ethercat/ExchangePlacement.h"
#include "gui/common/DialogFrame.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace quillon::gui {

// "Place…" of the EtherCAT master editor: which slaves to place (every enabled one or the
// selected one), whether positions already filled are kept, and the first byte for inputs and
// for outputs. The editor runs the placement with what the dialog collected.
class TFEtherCATMaster_Place : public DialogFrame {
  Q_OBJECT

 public:
  TFEtherCATMaster_Place(AppState& state, Services& services, QWidget* parent);

  void Set_Lang() override;
  // Starts from the defaults: every enabled slave, keep filled positions, inputs from byte 0,
  // outputs after every written datum. `selectedSlave` (-1: none) enables the second choice.
  void prepare(int selectedSlave);
  // What the user chose, for placeExchangeData.
  PlacementOptions options() const;

  QGroupBox* GB_Slaves = nullptr;
  QRadioButton* RB_All_Slaves = nullptr;
  QRadioButton* RB_Selected_Slave = nullptr;
  QCheckBox* CB_Keep_Filled = nullptr;
  QLabel* L_Inputs_From = nullptr;
  QSpinBox* SE_Inputs_From = nullptr;
  QLabel* L_Outputs_From = nullptr;
  QSpinBox* SE_Outputs_From = nullptr;  // the special value -1: after every written datum

 private:
  int selectedSlave_ = -1;
};

}  // namespace quillon::gui
