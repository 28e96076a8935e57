/*
 * Builds and runs the Ethernet device-update dialog on top of DialogFrame. The dialog has four
 * address boxes chained by Ipv4EntryChain, a three-entry update-choice combo box, a read-back
 * check box, and an extra update button in the frame's button panel. Set_Lang refills every text
 * from the state's message table and resets the choice. FormShow calls Set_Lang and then restores
 * the remembered address, choice and read-back flag from AppState. Btn_UpdateClick packs the typed
 * values into a DeviceUpdateRequest and runs prepareDeviceUpdate with an echo probe while pumping
 * events. It then either starts the updater or shows a prompt for each failing outcome.
 */
#include "gui/update/TFBoot.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/shell/AppState.h"
#include "core/shell/IpAddress.h"
#include "core/update/DeviceUpdate.h"
#include "core/update/EchoProbe.h"
#include "core/update/OperationsFile.h"
#include "gui/common/Ipv4EntryChain.h"
#include "gui/common/QtText.h"
#include "gui/common/Services.h"

namespace quillon::gui {
namespace {

// Box i starts at 16 + 60*i, giving 16, 76, 136 and 196, so the last box ends at 240.
constexpr int kBoxLeft = 16;
constexpr int kBoxWidth = 44;
// Of each 60-pixel step, 44 pixels are the box and the remaining 16 hold the bold "." label placed
// right after it.
constexpr int kBoxStep = 60;  // a box and its "." label

}  // namespace

TFBoot::TFBoot(AppState& state, Services& services, QWidget* parent)
    : DialogFrame(state, services, parent) {
  setObjectName(QStringLiteral("FBoot"));
  auto* layout = new QVBoxLayout(body());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // The gateway's address: four boxes chained by the "." key.
  P_IP_Address = new QWidget(body());
  P_IP_Address->setObjectName(QStringLiteral("P_IP_Address"));
  P_IP_Address->setFixedHeight(kAddressPanelHeight);
  L_IP_Address = new QLabel(P_IP_Address);
  L_IP_Address->setObjectName(QStringLiteral("L_IP_Address"));
  L_IP_Address->move(kBoxLeft, 8);
  // The label spans the client width less both side margins: 449 - 2*16 = 417 pixels.
  L_IP_Address->setMinimumWidth(kClientWidth - 2 * kBoxLeft);
  for (int i = 0; i < 4; ++i) {
    const int left = kBoxLeft + i * kBoxStep;
    E_IP[i] = new QLineEdit(QStringLiteral("0"), P_IP_Address);
    E_IP[i]->setObjectName(QStringLiteral("E_IP%1").arg(i + 1));
    E_IP[i]->setGeometry(left, 30, kBoxWidth, 22);
    E_IP[i]->setAlignment(Qt::AlignCenter);
    if (i < 3) {
      auto* dot = new QLabel(QStringLiteral("."), P_IP_Address);
      dot->setGeometry(left + kBoxWidth, 30, kBoxStep - kBoxWidth, 22);
      dot->setAlignment(Qt::AlignCenter);
      QFont bold = dot->font();
      bold.setBold(true);
      dot->setFont(bold);
    }
  }
  // The boxes are handed over in left-to-right order, the same order as E_IP.
  addressChain_ = new Ipv4EntryChain({E_IP.begin(), E_IP.end()}, this);
  layout->addWidget(P_IP_Address);

  // What to update.
  P_Options = new QWidget(body());
  P_Options->setObjectName(QStringLiteral("P_Options"));
  P_Options->setFixedHeight(kOptionsPanelHeight);
  L_Update_Option = new QLabel(P_Options);
  L_Update_Option->setObjectName(QStringLiteral("L_Update_Option"));
  L_Update_Option->move(kBoxLeft, 4);
  L_Update_Option->setMinimumWidth(kClientWidth - 2 * kBoxLeft);
  CB_Update_Options = new QComboBox(P_Options);
  CB_Update_Options->setObjectName(QStringLiteral("CB_Update_Options"));
  CB_Update_Options->setGeometry(kBoxLeft, 24, 232, 24);
  CB_Update_Option_Read_Back = new QCheckBox(P_Options);
  CB_Update_Option_Read_Back->setObjectName(QStringLiteral("CB_Update_Option_Read_Back"));
  CB_Update_Option_Read_Back->move(kBoxLeft, 56);
  layout->addWidget(P_Options);
  layout->addStretch(1);

  // The bottom panel holds Cancel and "Execute Update Firmware"; there is no OK.
  Btn_OK->setVisible(false);
  Btn_Update = new QPushButton(P_Button);
  Btn_Update->setObjectName(QStringLiteral("Btn_Update"));
  Btn_Update->setAutoDefault(false);
  // This step relies on P_Button's layout being a QHBoxLayout, so Btn_Update lands beside Cancel
  // in that row.
  static_cast<QHBoxLayout*>(P_Button->layout())->addWidget(Btn_Update);
  connect(Btn_Update, &QPushButton::clicked, this, &TFBoot::Btn_UpdateClick);

  // Tab goes through the four boxes, then the choice, the read-back box, Cancel, and Update last.
  setTabOrder(E_IP[0], E_IP[1]);
  setTabOrder(E_IP[1], E_IP[2]);
  setTabOrder(E_IP[2], E_IP[3]);
  setTabOrder(E_IP[3], CB_Update_Options);
  setTabOrder(CB_Update_Options, CB_Update_Option_Read_Back);
  setTabOrder(CB_Update_Option_Read_Back, Btn_Cancel);
  setTabOrder(Btn_Cancel, Btn_Update);

  // The client height is the sum of the title, the address panel (64), the options panel (84) and
  // the button panel.
  setFixedClientSize(kClientWidth,
                     kTitleHeight + kAddressPanelHeight + kOptionsPanelHeight + kButtonPanelHeight);
  // Called here so every label and the combo box's entries exist before the first FormShow.
  Set_Lang();
}

void TFBoot::Set_Lang() {
  const AppState& s = state_;
  // Only the update over Ethernet is shown in this product; its texts serve every layout.
  setWindowTitle(toQ(s.msg(1602)));
  L_SW_Desc->setText(toQ(s.msg(1603)));
  L_IP_Address->setText(toQ(s.msg(1606)));
  for (int i = 0; i < 4; ++i)
    E_IP[i]->setToolTip(toQ(s.msg(1621 + i)));
  L_Update_Option->setText(toQ(s.msg(1614)));
  // Clearing first keeps repeated calls from appending a second set of the three entries.
  CB_Update_Options->clear();
  CB_Update_Options->addItems({toQ(s.msg(1615)), toQ(s.msg(1616)), toQ(s.msg(1617))});
  CB_Update_Options->setCurrentIndex(kUpdateFirmwareAndConfiguration);
  CB_Update_Options->setToolTip(toQ(s.msg(1632)));
  CB_Update_Option_Read_Back->setText(toQ(s.msg(1618)));
  CB_Update_Option_Read_Back->setToolTip(toQ(s.msg(1633)));
  // The check box was only moved, not sized, so it is resized to fit the text of the current
  // language.
  CB_Update_Option_Read_Back->adjustSize();
  Btn_Cancel->setText(toQ(s.msg(1619)));
  Btn_Cancel->setToolTip(toQ(s.msg(1634)));
  Btn_Update->setText(toQ(s.msg(1620)));
  Btn_Update->setToolTip(toQ(s.msg(1635)));
}

void TFBoot::FormShow() {
  // This must come before the restore below, because Set_Lang clears the combo box and resets its
  // choice.
  Set_Lang();
  L_SW_Code->setText(toQ(state_.SW_Code));
  P_IP_Address->setVisible(true);
  P_Options->setVisible(true);

  std::array<std::string, 4> parts;
  // The boxes are overwritten only when a remembered address exists and splits into four parts.
  // Otherwise they keep their current text, which is "0" on the first showing.
  if (!state_.Device_IP.empty() && Split_IP_Address(state_.Device_IP, parts)) {
    for (int i = 0; i < 4; ++i)
      E_IP[i]->setText(toQ(parts[static_cast<std::size_t>(i)]));
  }
  // A stored mode that isn't a valid choice falls back to firmware and configuration instead of
  // selecting an out-of-range index.
  CB_Update_Options->setCurrentIndex(
      isUpdateChoice(state_.updateMode) ? state_.updateMode : kUpdateFirmwareAndConfiguration);
  CB_Update_Option_Read_Back->setChecked(state_.updateReadBack);
  if (E_IP[0]->isEnabled()) E_IP[0]->setFocus(Qt::OtherFocusReason);
}

void TFBoot::Btn_UpdateClick() {
  // processEvents during the probe can deliver another click; this flag makes that nested call
  // return at once.
  if (probing_) return;  // a second press while the probe runs
  DeviceUpdateRequest request;
  for (int i = 0; i < 4; ++i)
    request.addressParts[static_cast<std::size_t>(i)] = toStd(E_IP[i]->text());
  request.choice = CB_Update_Options->currentIndex();
  request.readBack = CB_Update_Option_Read_Back->isChecked();

  // The window keeps working during the probe (up to about 5 s); pressing Cancel meanwhile
  // closes the dialog and abandons the update.
  probing_ = true;
  Btn_Update->setEnabled(false);
  // probeClock defaults to the steady clock but can point to a simulated one.
  EchoProbe probe(services_.echo, *probeClock);
  // The first callback keeps the window repainting and lets Cancel be handled during the probe.
  // The second reports cancellation once the dialog has been hidden.
  const DeviceUpdateResult result = prepareDeviceUpdate(
      state_, probe, request, [] { QCoreApplication::processEvents(QEventLoop::AllEvents); },
      [this] { return !isVisible(); });
  // The button and the flag are restored before any prompt, whatever the outcome.
  Btn_Update->setEnabled(true);
  probing_ = false;

  switch (result.outcome) {
    case DeviceUpdateOutcome::ReadyToRun:
      // If startProgram was never set, a successful preparation starts nothing. Otherwise the
      // updater is started with no parameters and not hidden.
      if (startProgram) startProgram(updaterPath(state_.Exe_Dir), std::string(), false);
      break;
    case DeviceUpdateOutcome::DeviceNotFound:
      services_.prompts.warning(this, toQ(state_.msg(1636)));
      break;
    case DeviceUpdateOutcome::AddressError:
      services_.prompts.error(this, toQ(state_.msg(1637)));
      break;
    case DeviceUpdateOutcome::SaveFailed:
      // The message text is followed by the operations file path and the error in parentheses.
      services_.prompts.error(this, toQ(state_.msg(1638)) + toQ(result.operationsFile) + " (" +
                                        toQ(result.error) + ")");
      break;
    case DeviceUpdateOutcome::UpdaterMissing:
    case DeviceUpdateOutcome::FirmwareMissing:
      // Both missing-file cases look up their message through deviceUpdateMessage and append the
      // name of the missing file.
      services_.prompts.error(
          this, toQ(state_.msg(deviceUpdateMessage(result.outcome))) + toQ(result.missingFile));
      break;
    // Cancellation shows no message.
    case DeviceUpdateOutcome::Cancelled:
      break;
  }
}

}  // namespace quillon::gui
