/*
 * Collects PlacementOptions in a resizable dialog. Two radio buttons choose the slave scope, a
 * check box keeps filled positions, and two spin boxes set the first input and output byte.
 * prepare resets every control to its default and records the slave the second radio button stands
 * for. options reads the controls back, giving slave -1 for all slaves and leaving outputsFrom at
 * its default while the output box sits on -1. The constructor calls prepare(-1), so the
 * selected-slave choice stays disabled until the editor passes a slave.
 */
#include "gui/ethercat/TFEtherCATMaster_Place.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/ethercat/ExchangeArray.h"
#include "core/shell/AppState.h"
#include "gui/common/QtText.h"

namespace quillon::gui {

namespace {
constexpr int kMsgPlace = 5443;
constexpr int kMsgPlaceHint = 5447;
constexpr int kMsgSlaves = 5530;
constexpr int kMsgAllSlaves = 5531;
constexpr int kMsgSelectedSlave = 5532;
constexpr int kMsgKeepFilled = 5533;
constexpr int kMsgInputsFrom = 5534;
constexpr int kMsgOutputsFrom = 5535;
constexpr int kMsgAfterEveryInput = 5536;
constexpr int kMsgAllSlavesHint = 5542;
constexpr int kMsgSelectedSlaveHint = 5543;
constexpr int kMsgKeepFilledHint = 5544;
constexpr int kMsgInputsFromHint = 5545;
constexpr int kMsgOutputsFromHint = 5546;
}  // namespace

TFEtherCATMaster_Place::TFEtherCATMaster_Place(AppState& state, Services& services, QWidget* parent)
    : DialogFrame(state, services, parent) {
  setObjectName(QStringLiteral("FEtherCATMaster_Place"));
  setWindowFlags(windowFlags() & ~Qt::MSWindowsFixedSizeDialogHint);
  setSizeGripEnabled(true);

  GB_Slaves = new QGroupBox(body());
  auto* scope = GB_Slaves;
  RB_All_Slaves = new QRadioButton(scope);
  RB_All_Slaves->setObjectName(QStringLiteral("RB_All_Slaves"));
  RB_Selected_Slave = new QRadioButton(scope);
  RB_Selected_Slave->setObjectName(QStringLiteral("RB_Selected_Slave"));
  auto* scopeLayout = new QVBoxLayout(scope);
  scopeLayout->addWidget(RB_All_Slaves);
  scopeLayout->addWidget(RB_Selected_Slave);

  CB_Keep_Filled = new QCheckBox(body());
  CB_Keep_Filled->setObjectName(QStringLiteral("CB_Keep_Filled"));
  SE_Inputs_From = new QSpinBox(body());
  SE_Inputs_From->setObjectName(QStringLiteral("SE_Inputs_From"));
  // Inputs may start at any byte from 0 to kExchangeArrayBytes - 1.
  SE_Inputs_From->setRange(0, kExchangeArrayBytes - 1);
  SE_Outputs_From = new QSpinBox(body());
  SE_Outputs_From->setObjectName(QStringLiteral("SE_Outputs_From"));
  // The extra lower bound -1 is the spin box minimum, where Qt shows the special value text that
  // Set_Lang sets instead of a number.
  SE_Outputs_From->setRange(-1, kExchangeArrayBytes - 1);
  auto* bytes = new QFormLayout();
  L_Inputs_From = new QLabel(body());
  L_Outputs_From = new QLabel(body());
  bytes->addRow(L_Inputs_From, SE_Inputs_From);
  bytes->addRow(L_Outputs_From, SE_Outputs_From);

  auto* layout = new QVBoxLayout(body());
  layout->setContentsMargins(12, 8, 12, 8);
  layout->addWidget(scope);
  layout->addWidget(CB_Keep_Filled);
  layout->addLayout(bytes);
  layout->addStretch(1);

  connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
  resize(460, 330);
  Set_Lang();
  prepare(-1);
}

void TFEtherCATMaster_Place::Set_Lang() {
  // The button's caption without its trailing ellipsis.
  QString title = toQ(state_.msg(kMsgPlace));
  // QChar(0x2026) is the single-character ellipsis. chop(1) removes just that one character, so a
  // caption without it is kept whole.
  if (title.endsWith(QChar(0x2026))) title.chop(1);
  setWindowTitle(title);
  L_SW_Desc->setText(toQ(state_.msg(kMsgPlaceHint)));
  Btn_OK->setText(toQ(state_.msg(5315)));
  Btn_Cancel->setText(toQ(state_.msg(5317)));
  GB_Slaves->setTitle(toQ(state_.msg(kMsgSlaves)));
  RB_All_Slaves->setText(toQ(state_.msg(kMsgAllSlaves)));
  RB_All_Slaves->setToolTip(toQ(state_.msg(kMsgAllSlavesHint)));
  RB_Selected_Slave->setText(toQ(state_.msg(kMsgSelectedSlave)));
  RB_Selected_Slave->setToolTip(toQ(state_.msg(kMsgSelectedSlaveHint)));
  CB_Keep_Filled->setText(toQ(state_.msg(kMsgKeepFilled)));
  CB_Keep_Filled->setToolTip(toQ(state_.msg(kMsgKeepFilledHint)));
  L_Inputs_From->setText(toQ(state_.msg(kMsgInputsFrom)));
  SE_Inputs_From->setToolTip(toQ(state_.msg(kMsgInputsFromHint)));
  L_Outputs_From->setText(toQ(state_.msg(kMsgOutputsFrom)));
  SE_Outputs_From->setToolTip(toQ(state_.msg(kMsgOutputsFromHint)));
  SE_Outputs_From->setSpecialValueText(toQ(state_.msg(kMsgAfterEveryInput)));
}

void TFEtherCATMaster_Place::prepare(int selectedSlave) {
  selectedSlave_ = selectedSlave;
  // Each prepare returns to the defaults, whatever the user chose last time.
  RB_All_Slaves->setChecked(true);
  // With selectedSlave at -1, the second button cannot be picked; the first is checked just above,
  // so the scope never rests on a disabled choice.
  RB_Selected_Slave->setEnabled(selectedSlave >= 0);
  CB_Keep_Filled->setChecked(true);
  SE_Inputs_From->setValue(0);
  SE_Outputs_From->setValue(-1);
}

PlacementOptions TFEtherCATMaster_Place::options() const {
  PlacementOptions options;
  // The selected-slave choice yields the index recorded by prepare; all slaves yields -1.
  options.slave = RB_Selected_Slave->isChecked() ? selectedSlave_ : -1;
  options.keepFilled = CB_Keep_Filled->isChecked();
  options.inputsFrom = SE_Inputs_From->value();
  // At -1, outputsFrom keeps whatever PlacementOptions starts with; a value of 120 sets it to 120.
  if (SE_Outputs_From->value() >= 0) options.outputsFrom = SE_Outputs_From->value();
  return options;
}

}  // namespace quillon::gui
