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
}  // namespace

TFEtherCATMaster_Place::TFEtherCATMaster_Place(AppState& state, Services& services, QWidget* parent)
    : DialogFrame(state, services, parent) {
  setObjectName(QStringLiteral("FEtherCATMaster_Place"));
  setWindowFlags(windowFlags() & ~Qt::MSWindowsFixedSizeDialogHint);
  setSizeGripEnabled(true);

  auto* scope = new QGroupBox(QStringLiteral("Slaves"), body());
  RB_All_Slaves = new QRadioButton(QStringLiteral("All enabled slaves"), scope);
  RB_All_Slaves->setObjectName(QStringLiteral("RB_All_Slaves"));
  RB_Selected_Slave = new QRadioButton(QStringLiteral("The selected slave"), scope);
  RB_Selected_Slave->setObjectName(QStringLiteral("RB_Selected_Slave"));
  auto* scopeLayout = new QVBoxLayout(scope);
  scopeLayout->addWidget(RB_All_Slaves);
  scopeLayout->addWidget(RB_Selected_Slave);

  CB_Keep_Filled =
      new QCheckBox(QStringLiteral("Keep the positions already filled (else place everything "
                                   "again)"),
                    body());
  CB_Keep_Filled->setObjectName(QStringLiteral("CB_Keep_Filled"));
  SE_Inputs_From = new QSpinBox(body());
  SE_Inputs_From->setObjectName(QStringLiteral("SE_Inputs_From"));
  SE_Inputs_From->setRange(0, kExchangeArrayBytes - 1);
  SE_Outputs_From = new QSpinBox(body());
  SE_Outputs_From->setObjectName(QStringLiteral("SE_Outputs_From"));
  SE_Outputs_From->setRange(-1, kExchangeArrayBytes - 1);
  SE_Outputs_From->setSpecialValueText(QStringLiteral("after every input"));
  auto* bytes = new QFormLayout();
  bytes->addRow(QStringLiteral("Inputs from byte"), SE_Inputs_From);
  bytes->addRow(QStringLiteral("Outputs from byte"), SE_Outputs_From);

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
  if (title.endsWith(QChar(0x2026))) title.chop(1);
  setWindowTitle(title);
  L_SW_Desc->setText(toQ(state_.msg(kMsgPlaceHint)));
  Btn_OK->setText(toQ(state_.msg(5315)));
  Btn_Cancel->setText(toQ(state_.msg(5317)));
}

void TFEtherCATMaster_Place::prepare(int selectedSlave) {
  selectedSlave_ = selectedSlave;
  RB_All_Slaves->setChecked(true);
  RB_Selected_Slave->setEnabled(selectedSlave >= 0);
  CB_Keep_Filled->setChecked(true);
  SE_Inputs_From->setValue(0);
  SE_Outputs_From->setValue(-1);
}

PlacementOptions TFEtherCATMaster_Place::options() const {
  PlacementOptions options;
  options.slave = RB_Selected_Slave->isChecked() ? selectedSlave_ : -1;
  options.keepFilled = CB_Keep_Filled->isChecked();
  options.inputsFrom = SE_Inputs_From->value();
  if (SE_Outputs_From->value() >= 0) options.outputsFrom = SE_Outputs_From->value();
  return options;
}

}  // namespace quillon::gui
