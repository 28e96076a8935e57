/*
 * Builds the communication-parameters dialog as three collapsible panels of captioned boxes and
 * check boxes at fixed coordinates, and wires every edit and toggle to the Modified flag. FormShow
 * reads ParGen.xml into the controls through showParameters, clears Modified, and sets ReadOnly
 * when the file cannot be read whole. Btn_OKClick then refuses to write while ReadOnly is set;
 * otherwise it gathers the controls with parametersFromControls, runs checkParGen and writes the
 * whole document before accepting. Move_GroupBoxs recomputes panel heights and reapplies the
 * enable rules, so it runs at construction, on each showing and whenever a DHCP box toggles.
 */
#include "gui/parameters/TFParGen.h"

#include <algorithm>

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

#include "core/parameters/ParGenCheck.h"
#include "core/parameters/ParGenReadCheck.h"
#include "core/shell/AppState.h"
#include "core/text/Flags.h"
#include "gui/common/CollapsiblePanelGroup.h"
#include "gui/common/Ipv4EntryChain.h"
#include "gui/common/QtText.h"
#include "gui/common/Services.h"

namespace quillon::gui {
namespace {

// Shown when ParGen.xml cannot be written, followed by the path and the reason.
constexpr int kMsgSaveFailed = 1349;

// Room the panels keep below their last control.
constexpr int kPanelBottomMargin = 12;

// Places of the controls inside the panels' bodies: captions on the left, values on the
// right, one row every 28 pixels.
constexpr int kCaptionLeft = 12;
// Captions span from 12 to 192, 180 pixels wide, leaving 4 pixels before the value column.
constexpr int kValueLeft = 196;
constexpr int kEditHeight = 21;
constexpr int kCheckHeight = 20;
constexpr int kPartWidth = 40;
// The four parts start at 196, 248, 300 and 352, so the last one ends at 392; each "." label fills
// the 12 pixels between two parts.
constexpr int kPartStep = 52;  // a part and the "." after it

// Characters the user may type into the device name and the name of station.
constexpr int kDeviceNameLimit = 31;
// Both limits are applied with setMaxLength; setLimitedText can widen them for longer loaded
// texts.
constexpr int kStationNameLimit = 15;

// The PROFINET name of station is a DNS name: typed letters become lower case.
class LowerCaseValidator final : public QValidator {
 public:
  using QValidator::QValidator;
  // Every input is lowered and accepted, so this validator refuses nothing; the length limit still
  // comes from setMaxLength.
  State validate(QString& input, int&) const override {
    input = input.toLower();
    return Acceptable;
  }
};

QLabel* caption(QWidget* parent, const char* name, int top) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  // The caption is moved down 3 pixels and made 17 high so its text lines up with the 21-pixel box
  // beside it.
  label->setGeometry(kCaptionLeft, top + 3, kValueLeft - kCaptionLeft - 4, kEditHeight - 4);
  return label;
}

QLineEdit* edit(QWidget* parent, const QString& name, int left, int top, int width) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setGeometry(left, top, width, kEditHeight);
  return box;
}

QCheckBox* check(QWidget* parent, const char* name, int left, int top, int width) {
  auto* box = new QCheckBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(left, top, width, kCheckHeight);
  return box;
}

// Four part boxes in a row, separated by "." labels.
std::array<QLineEdit*, 4> addressRow(QWidget* parent, const char* stem, int top) {
  std::array<QLineEdit*, 4> boxes{};
  for (int i = 0; i < 4; ++i) {
    const int left = kValueLeft + i * kPartStep;
    boxes[static_cast<std::size_t>(i)] =
        edit(parent, QString::fromLatin1(stem) + QString::number(i + 1), left, top, kPartWidth);
    // Only three dots are needed between four parts; each sits at the part's left plus 40.
    if (i < 3) {
      auto* dot = new QLabel(QStringLiteral("."), parent);
      dot->setAlignment(Qt::AlignCenter);
      dot->setGeometry(left + kPartWidth, top, kPartStep - kPartWidth, kEditHeight);
    }
  }
  return boxes;
}

void setParts(const std::array<QLineEdit*, 4>& boxes, const std::array<std::string, 4>& parts) {
  for (std::size_t i = 0; i < 4; ++i)
    boxes[i]->setText(toQ(parts[i]));
}

std::array<std::string, 4> partsOf(const std::array<QLineEdit*, 4>& boxes) {
  std::array<std::string, 4> parts;
  for (std::size_t i = 0; i < 4; ++i)
    parts[i] = toStd(boxes[i]->text());
  return parts;
}

// Tooltips come from four consecutive messages: primary DNS uses 416 to 419, and secondary DNS
// starts at 421 because 420 is its caption.
void setHints(const std::array<QLineEdit*, 4>& boxes, const AppState& state, int first) {
  for (int i = 0; i < 4; ++i)
    boxes[static_cast<std::size_t>(i)]->setToolTip(toQ(state.msg(first + i)));
}

// The length limit of a box holds for typing only: a longer text of the document is shown,
// and written back, whole rather than cut at the limit.
void setLimitedText(QLineEdit* box, int limit, const std::string& text) {
  const QString value = toQ(text);
  // A 40-character loaded name raises the limit to 40 so nothing is cut; a 10-character one keeps
  // the limit at 31.
  box->setMaxLength(std::max(limit, static_cast<int>(value.size())));
  box->setText(value);
}

std::string flag(const QCheckBox* box) {
  // The check state becomes the document's flag text through documentFlagText.
  return documentFlagText(box->isChecked());
}

}  // namespace

TFParGen::TFParGen(AppState& state, Services& services, QWidget* parent)
    : DialogFrame(state, services, parent) {
  setObjectName(QStringLiteral("FParGen"));
  // The height may change; the width stays at 460.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  // The minimum height keeps the title, the buttons and all three collapsed panel headers visible.
  setFixedWidth(kClientWidth);
  setMinimumHeight(kTitleHeight + kButtonPanelHeight + 3 * CollapsiblePanel::kHeaderHeight);
  resize(kClientWidth, kClientHeight);

  auto* area = new QVBoxLayout(body());
  area->setContentsMargins(0, 0, 0, 0);
  CPG = new CollapsiblePanelGroup(body());
  CPG->setObjectName(QStringLiteral("CPG"));
  area->addWidget(CPG);
  // Each panel is filled as it is added, so the focus moves through the panels in order.
  CP_Ethernet_Connection = CPG->addPanel(QStringLiteral("CP_Ethernet_Connection"));
  buildEthernetConnection();
  CP_EtherCAT_Master = CPG->addPanel(QStringLiteral("CP_EtherCAT_Master"));
  buildEtherCatMaster();
  CP_PROFINET = CPG->addPanel(QStringLiteral("CP_PROFINET"));
  buildProfinet();

  // The four primary DNS boxes followed by the four secondary ones form one chain of eight, in
  // this order.
  dnsChain =
      new Ipv4EntryChain({E_EthConn_Pri_DNS_IP[0], E_EthConn_Pri_DNS_IP[1], E_EthConn_Pri_DNS_IP[2],
                          E_EthConn_Pri_DNS_IP[3], E_EthConn_Sec_DNS_IP[0], E_EthConn_Sec_DNS_IP[1],
                          E_EthConn_Sec_DNS_IP[2], E_EthConn_Sec_DNS_IP[3]},
                         this);
  profinetChain = new Ipv4EntryChain(
      {E_PROFINET_IP[0], E_PROFINET_IP[1], E_PROFINET_IP[2], E_PROFINET_IP[3], E_PROFINET_SM[0],
       E_PROFINET_SM[1], E_PROFINET_SM[2], E_PROFINET_SM[3], E_PROFINET_GAT[0], E_PROFINET_GAT[1],
       E_PROFINET_GAT[2], E_PROFINET_GAT[3]},
      this);

  // This runs after every panel is built, and findChildren searches the whole body, so each box
  // and check box of all three panels is connected.
  for (QLineEdit* box : body()->findChildren<QLineEdit*>()) {
    // textChanged also fires for setText, so loading the document sets Modified.
    connect(box, &QLineEdit::textChanged, this, &TFParGen::On_Change);
  }
  for (QCheckBox* box : body()->findChildren<QCheckBox*>()) {
    // The lambda passes the box so On_Click can tell whether a DHCP box changed and re-run the
    // layout.
    connect(box, &QCheckBox::toggled, this, [this, box] { On_Click(box); });
  }
  // The inherited reject is replaced so Btn_CancelClick can ask about unsaved edits first.
  disconnect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(Btn_Cancel, &QPushButton::clicked, this, &TFParGen::Btn_CancelClick);
  connect(Btn_OK, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);

  // The panels of the other gateway models are not part of this product; the three of this
  // one are the only panels of the group.
  Order_TAB_Panels();
  // Both need every panel and control to exist. Set_Lang comes last so every control it labels has
  // been built.
  Move_GroupBoxs();
  Set_Lang();
}

void TFParGen::buildEthernetConnection() {
  QWidget* p = CP_Ethernet_Connection->body();
  L_EthConn_Device_Name = caption(p, "L_EthConn_Device_Name", 8);
  // 4 * 52 - 12 = 196 wide, ending at 392, the same right edge as the address rows.
  E_EthConn_Device_Name =
      edit(p, QStringLiteral("E_EthConn_Device_Name"), kValueLeft, 8, 4 * kPartStep - 12);
  E_EthConn_Device_Name->setMaxLength(kDeviceNameLimit);
  // Full-width check boxes stand in the caption column, one every 22 pixels.
  CB_EthConn_En_DHCP_Cable = check(p, "CB_EthConn_En_DHCP_Cable", kCaptionLeft, 36, 420);
  CB_EthConn_En_DHCP_WiFi = check(p, "CB_EthConn_En_DHCP_WiFi", kCaptionLeft, 58, 420);
  CB_EthConn_Enable_DNS = check(p, "CB_EthConn_Enable_DNS", kCaptionLeft, 80, 420);
  L_EthConn_Primary_DNS = caption(p, "L_EthConn_Primary_DNS", 106);
  E_EthConn_Pri_DNS_IP = addressRow(p, "E_EthConn_Pri_DNS_IP", 106);
  L_EthConn_Secondary_DNS = caption(p, "L_EthConn_Secondary_DNS", 134);
  E_EthConn_Sec_DNS_IP = addressRow(p, "E_EthConn_Sec_DNS_IP", 134);
}

void TFParGen::buildEtherCatMaster() {
  QWidget* p = CP_EtherCAT_Master->body();
  CB_EtherCAT_Master_Clear_Data_On_Fault =
      check(p, "CB_EtherCAT_Master_Clear_Data_On_Fault", kCaptionLeft, 8, 420);
  CB_EtherCAT_Master_Auto_Reset_On_Fails =
      check(p, "CB_EtherCAT_Master_Auto_Reset_On_Fails", kCaptionLeft, 30, 420);
}

void TFParGen::buildProfinet() {
  QWidget* p = CP_PROFINET->body();
  L_PROFINET_IP = caption(p, "L_PROFINET_IP", 8);
  E_PROFINET_IP = addressRow(p, "E_PROFINET_IP", 8);
  L_PROFINET_SM = caption(p, "L_PROFINET_SM", 36);
  E_PROFINET_SM = addressRow(p, "E_PROFINET_SM", 36);
  // The gateway check box takes the place of this row's caption and shares the caption width of
  // 180.
  CB_PROFINET_GAT = check(p, "CB_PROFINET_GAT", kCaptionLeft, 65, kValueLeft - kCaptionLeft - 4);
  E_PROFINET_GAT = addressRow(p, "E_PROFINET_GAT", 64);
  L_PROFINET_TunnelPort = caption(p, "L_PROFINET_TunnelPort", 92);
  E_PROFINET_TunnelPort = edit(p, QStringLiteral("E_PROFINET_TunnelPort"), kValueLeft, 92, 60);
  L_PROFINET_NameStation = caption(p, "L_PROFINET_NameStation", 120);
  E_PROFINET_NameStation =
      edit(p, QStringLiteral("E_PROFINET_NameStation"), kValueLeft, 120, 4 * kPartStep - 12);
  E_PROFINET_NameStation->setMaxLength(kStationNameLimit);
  // The validator is parented to the box, so it is deleted with it.
  E_PROFINET_NameStation->setValidator(new LowerCaseValidator(E_PROFINET_NameStation));
  L_PROFINET_NByte_In = caption(p, "L_PROFINET_NByte_In", 148);
  E_PROFINET_NByte_In = edit(p, QStringLiteral("E_PROFINET_NByte_In"), kValueLeft, 148, 60);
  L_PROFINET_NByte_Out = caption(p, "L_PROFINET_NByte_Out", 176);
  E_PROFINET_NByte_Out = edit(p, QStringLiteral("E_PROFINET_NByte_Out"), kValueLeft, 176, 60);
  CB_PROFINET_Diagnostic =
      check(p, "CB_PROFINET_Diagnostic", kCaptionLeft, 205, kValueLeft - kCaptionLeft - 4);
  E_PROFINET_Diagnostic = edit(p, QStringLiteral("E_PROFINET_Diagnostic"), kValueLeft, 204, 60);
  CB_PROFINET_ClearData = check(p, "CB_PROFINET_ClearData", kCaptionLeft, 233, 420);
}

void TFParGen::Order_TAB_Panels() {
  // Stacked from the top in this order (the group stacks them as they were added).
  CollapsiblePanel* const panels[] = {CP_Ethernet_Connection, CP_EtherCAT_Master, CP_PROFINET};
  // Each panel's caption is its number plus a message: the first reads "1. " followed by message
  // 406.
  const int captions[] = {406, 1344, 875};
  for (int i = 0; i < 3; ++i) {
    panels[i]->setVisible(true);
    panels[i]->setCaption(QString::number(i + 1) + ". " + toQ(state_.msg(captions[i])));
  }
}

void TFParGen::Move_GroupBoxs() {
  // Each expanded height is the panel's last control bottom plus the header and the margin. For
  // the Ethernet panel, 134 + 21 = 155, plus the header and 12.
  const int header = CPG->headerHeight();
  const auto bottom = [](const QWidget* w) { return w->y() + w->height(); };
  CP_Ethernet_Connection->setExpandedHeight(bottom(E_EthConn_Sec_DNS_IP[3]) + header +
                                            kPanelBottomMargin);
  // The Wi-Fi check box stays disabled at every call.
  CB_EthConn_En_DHCP_WiFi->setEnabled(false);

  CP_EtherCAT_Master->setExpandedHeight(bottom(CB_EtherCAT_Master_Auto_Reset_On_Fails) + header +
                                        kPanelBottomMargin);

  CB_PROFINET_Diagnostic->setVisible(false);
  E_PROFINET_Diagnostic->setVisible(false);
  // The Clear-data box moves up to the hidden diagnostic row, so 205 + 20 = 225 is its bottom. It
  // must move before the panel height below is taken from it.
  CB_PROFINET_ClearData->move(CB_PROFINET_ClearData->x(), CB_PROFINET_Diagnostic->y());
  CP_PROFINET->setExpandedHeight(bottom(CB_PROFINET_ClearData) + header + kPanelBottomMargin);

  // With DHCP the gateway takes its PROFINET address from the server.
  const bool manual = !CB_EthConn_En_DHCP_Cable->isChecked();
  for (const auto* row : {&E_PROFINET_IP, &E_PROFINET_SM, &E_PROFINET_GAT}) {
    for (QLineEdit* box : *row)
      box->setEnabled(manual);
  }
}

void TFParGen::Set_Lang() {
  const AppState& s = state_;
  // Panel captions are not set here; Order_TAB_Panels set them once.
  setWindowTitle(toQ(s.msg(400)));
  L_SW_Desc->setText(toQ(s.msg(401)));
  Btn_OK->setText(toQ(s.msg(402)));
  Btn_OK->setToolTip(toQ(s.msg(404)));
  Btn_Cancel->setText(toQ(s.msg(403)));
  Btn_Cancel->setToolTip(toQ(s.msg(405)));

  L_EthConn_Device_Name->setText(toQ(s.msg(407)));
  E_EthConn_Device_Name->setToolTip(toQ(s.msg(408)));
  CB_EthConn_En_DHCP_Cable->setText(toQ(s.msg(409)));
  CB_EthConn_En_DHCP_Cable->setToolTip(toQ(s.msg(410)));
  CB_EthConn_En_DHCP_WiFi->setText(toQ(s.msg(411)));
  CB_EthConn_En_DHCP_WiFi->setToolTip(toQ(s.msg(412)));
  CB_EthConn_Enable_DNS->setText(toQ(s.msg(413)));
  CB_EthConn_Enable_DNS->setToolTip(toQ(s.msg(414)));
  L_EthConn_Primary_DNS->setText(toQ(s.msg(415)));
  setHints(E_EthConn_Pri_DNS_IP, s, 416);
  L_EthConn_Secondary_DNS->setText(toQ(s.msg(420)));
  setHints(E_EthConn_Sec_DNS_IP, s, 421);

  CB_EtherCAT_Master_Clear_Data_On_Fault->setText(toQ(s.msg(1345)));
  CB_EtherCAT_Master_Clear_Data_On_Fault->setToolTip(toQ(s.msg(1346)));
  CB_EtherCAT_Master_Auto_Reset_On_Fails->setText(toQ(s.msg(1347)));
  CB_EtherCAT_Master_Auto_Reset_On_Fails->setToolTip(toQ(s.msg(1348)));

  L_PROFINET_IP->setText(toQ(s.msg(876)));
  setHints(E_PROFINET_IP, s, 877);
  L_PROFINET_SM->setText(toQ(s.msg(881)));
  setHints(E_PROFINET_SM, s, 882);
  CB_PROFINET_GAT->setText(toQ(s.msg(886)));
  CB_PROFINET_GAT->setToolTip(toQ(s.msg(887)));
  setHints(E_PROFINET_GAT, s, 888);
  L_PROFINET_TunnelPort->setText(toQ(s.msg(892)));
  E_PROFINET_TunnelPort->setToolTip(toQ(s.msg(893)));
  L_PROFINET_NameStation->setText(toQ(s.msg(894)));
  E_PROFINET_NameStation->setToolTip(toQ(s.msg(895)));
  L_PROFINET_NByte_In->setText(toQ(s.msg(896)));
  E_PROFINET_NByte_In->setToolTip(toQ(s.msg(897)));
  L_PROFINET_NByte_Out->setText(toQ(s.msg(898)));
  E_PROFINET_NByte_Out->setToolTip(toQ(s.msg(899)));
  CB_PROFINET_Diagnostic->setText(toQ(s.msg(900)));
  CB_PROFINET_Diagnostic->setToolTip(toQ(s.msg(901)));
  E_PROFINET_Diagnostic->setToolTip(toQ(s.msg(902)));
  CB_PROFINET_ClearData->setText(toQ(s.msg(1337)));
  CB_PROFINET_ClearData->setToolTip(toQ(s.msg(1338)));
}

void TFParGen::showParameters(const ParGenParameters& p) {
  setLimitedText(E_EthConn_Device_Name, kDeviceNameLimit, p.Eth_Conn_Device_Name);
  CB_EthConn_En_DHCP_Cable->setChecked(isDocumentFlag(p.Eth_Conn_DHCP_Cable));
  // The document's Wi-Fi value is never shown, so parametersFromControls writes it back unchecked.
  CB_EthConn_En_DHCP_WiFi->setChecked(false);  // this gateway has no Wi-Fi
  CB_EthConn_Enable_DNS->setChecked(isDocumentFlag(p.Eth_Conn_Enable_DNS));
  setParts(E_EthConn_Pri_DNS_IP, p.Eth_Conn_Primary_DNS);
  setParts(E_EthConn_Sec_DNS_IP, p.Eth_Conn_Secondary_DNS);
  CB_EtherCAT_Master_Clear_Data_On_Fault->setChecked(
      isDocumentFlag(p.ETHERCAT_MASTER_CLEAR_DATA_ON_FAULT));
  CB_EtherCAT_Master_Auto_Reset_On_Fails->setChecked(
      isDocumentFlag(p.ETHERCAT_MASTER_AUTO_RESET_ON_FAILS));
  setParts(E_PROFINET_IP, p.PROFINET_IP);
  setParts(E_PROFINET_SM, p.PROFINET_SM);
  setParts(E_PROFINET_GAT, p.PROFINET_GAT);
  CB_PROFINET_GAT->setChecked(isDocumentFlag(p.PROFINET_EN_GAT));
  // The port, byte counts and diagnostic address are taken as text; checkParGen judges them later.
  E_PROFINET_TunnelPort->setText(toQ(p.PROFINET_PORT));
  setLimitedText(E_PROFINET_NameStation, kStationNameLimit, p.PROFINET_NAME_STA);
  E_PROFINET_NByte_In->setText(toQ(p.PROFINET_NB_IN));
  E_PROFINET_NByte_Out->setText(toQ(p.PROFINET_NB_OUT));
  CB_PROFINET_Diagnostic->setChecked(isDocumentFlag(p.PROFINET_ENABLE_DIAGNOSTIC));
  E_PROFINET_Diagnostic->setText(toQ(p.PROFINET_DIAGNOSTIC_ADDRESS));
  CB_PROFINET_ClearData->setChecked(isDocumentFlag(p.PROFINET_CLEAR_DATA));
}

ParGenParameters TFParGen::parametersFromControls() const {
  ParGenParameters p;
  // Texts are taken whole, so a loaded name longer than its limit is written back intact.
  p.Eth_Conn_Device_Name = toStd(E_EthConn_Device_Name->text());
  p.Eth_Conn_DHCP_Cable = flag(CB_EthConn_En_DHCP_Cable);
  p.Eth_Conn_DHCP_WiFi = flag(CB_EthConn_En_DHCP_WiFi);
  p.Eth_Conn_Enable_DNS = flag(CB_EthConn_Enable_DNS);
  p.Eth_Conn_Primary_DNS = partsOf(E_EthConn_Pri_DNS_IP);
  p.Eth_Conn_Secondary_DNS = partsOf(E_EthConn_Sec_DNS_IP);
  p.ETHERCAT_MASTER_CLEAR_DATA_ON_FAULT = flag(CB_EtherCAT_Master_Clear_Data_On_Fault);
  p.ETHERCAT_MASTER_AUTO_RESET_ON_FAILS = flag(CB_EtherCAT_Master_Auto_Reset_On_Fails);
  p.PROFINET_IP = partsOf(E_PROFINET_IP);
  p.PROFINET_SM = partsOf(E_PROFINET_SM);
  p.PROFINET_GAT = partsOf(E_PROFINET_GAT);
  p.PROFINET_EN_GAT = flag(CB_PROFINET_GAT);
  p.PROFINET_PORT = toStd(E_PROFINET_TunnelPort->text());
  p.PROFINET_NAME_STA = toStd(E_PROFINET_NameStation->text());
  p.PROFINET_NB_IN = toStd(E_PROFINET_NByte_In->text());
  p.PROFINET_NB_OUT = toStd(E_PROFINET_NByte_Out->text());
  // The diagnostic controls are hidden but still read, so their loaded values return to the
  // document unchanged.
  p.PROFINET_ENABLE_DIAGNOSTIC = flag(CB_PROFINET_Diagnostic);
  p.PROFINET_DIAGNOSTIC_ADDRESS = toStd(E_PROFINET_Diagnostic->text());
  p.PROFINET_CLEAR_DATA = flag(CB_PROFINET_ClearData);
  return p;
}

void TFParGen::FormShow() {
  showParameters(readParGen(state_.files.ParGen));
  Modified = false;  // loading set it
  // Run again so the enable rules follow the loaded DHCP state even if its check box did not
  // toggle.
  Move_GroupBoxs();
  // A document that cannot be read whole shows defaults, which must not replace it.
  const std::string unreadable = parGenFileError(state_.files.ParGen);
  // ReadOnly is recomputed at every showing, so a document repaired in between becomes writable
  // again.
  ReadOnly = !unreadable.empty();
  if (ReadOnly) services_.prompts.error(this, toQ(state_.msg(kMsgParGenReadOnly) + unreadable));
}

bool TFParGen::Controllo_Dati() {
  // An empty result means every value passed; otherwise it carries the message of the first value
  // refused.
  const auto failure = checkParGen(parametersFromControls());
  if (!failure) return true;
  services_.prompts.error(this, toQ(failure->text(state_.messages)));
  return false;
}

void TFParGen::Btn_OKClick() {
  // A read-only document is refused before any data check.
  if (ReadOnly) {
    services_.prompts.error(this, toQ(state_.msg(kMsgParGenNotSaved)));
    return;
  }
  if (!Controllo_Dati()) return;
  std::string error;
  // On failure, error receives the reason, and the message reads: the save-failed text, the path,
  // then the reason in parentheses.
  if (!writeParGen(state_.files.ParGen, parametersFromControls(), &error)) {
    services_.prompts.error(
        this, toQ(state_.msg(kMsgSaveFailed)) + toQ(state_.files.ParGen) + " (" + toQ(error) + ")");
    return;
  }
  // The dialog closes with OK only after the write succeeded.
  accept();
}

void TFParGen::Btn_CancelClick() {
  // Only an edited dialog asks; any answer other than Yes keeps it open.
  if (Modified &&
      services_.prompts.confirmYesNo(this, toQ(state_.msg(1336))) != Prompts::Answer::Yes) {
    return;
  }
  reject();
}

void TFParGen::On_Change() {
  Modified = true;
}

void TFParGen::On_Click(QCheckBox* box) {
  Modified = true;
  // Both DHCP boxes re-run the layout, since it holds the PROFINET enable rule.
  if (box == CB_EthConn_En_DHCP_Cable || box == CB_EthConn_En_DHCP_WiFi) Move_GroupBoxs();
}

void TFParGen::keyPressEvent(QKeyEvent* event) {
  // Escape is the Cancel button, question included; the title bar's close box is not.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    Btn_CancelClick();
    return;
  }
  DialogFrame::keyPressEvent(event);
}

}  // namespace quillon::gui
