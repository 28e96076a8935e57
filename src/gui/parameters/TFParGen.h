#pragma once

#include <array>

#include "core/parameters/ParGenDocument.h"
#include "gui/common/DialogFrame.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace quillon::gui {

class CollapsiblePanel;
class CollapsiblePanelGroup;
class Ipv4EntryChain;

// Step 2, "Set Communication": the gateway's Ethernet connection, the fault behaviour of its
// EtherCAT master and its PROFINET device side, kept in the project's ParGen.xml. The dialog
// reloads the document each time it is shown, checks the values on OK and writes the whole
// document; Cancel discards the edits.
class TFParGen : public DialogFrame {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 460;
  static constexpr int kClientHeight = 700;

  TFParGen(AppState& state, Services& services, QWidget* parent);

  void Set_Lang() override;
  // Loads ParGen.xml (or the defaults) into the controls.
  void FormShow() override;
  // The data check: true when every value is acceptable; otherwise shows the message of the
  // first value refused and returns false.
  bool Controllo_Dati();
  // Data check, write, close with OK; a refused value or a failed write keeps the dialog open.
  void Btn_OKClick();
  // Asks before discarding edits, then closes with Cancel.
  void Btn_CancelClick();
  // Panel order, visibility and header captions (in the language active at start-up).
  void Order_TAB_Panels();
  // Panel heights and the enable rules (DHCP disables the PROFINET address boxes).
  void Move_GroupBoxs();

  // The parameters the controls hold now, ready for the check and the document.
  ParGenParameters parametersFromControls() const;
  // Puts `parameters` on the controls.
  void showParameters(const ParGenParameters& parameters);

  // Set by any edit or click, cleared at the end of loading.
  bool Modified = false;
  // ParGen.xml could not be read whole when the window opened: OK never writes it.
  bool ReadOnly = false;

  CollapsiblePanelGroup* CPG = nullptr;
  CollapsiblePanel* CP_Ethernet_Connection = nullptr;
  CollapsiblePanel* CP_EtherCAT_Master = nullptr;
  CollapsiblePanel* CP_PROFINET = nullptr;

  QLabel* L_EthConn_Device_Name = nullptr;
  QLineEdit* E_EthConn_Device_Name = nullptr;
  QCheckBox* CB_EthConn_En_DHCP_Cable = nullptr;
  QCheckBox* CB_EthConn_En_DHCP_WiFi = nullptr;
  QCheckBox* CB_EthConn_Enable_DNS = nullptr;
  QLabel* L_EthConn_Primary_DNS = nullptr;
  std::array<QLineEdit*, 4> E_EthConn_Pri_DNS_IP{};  // E_EthConn_Pri_DNS_IP1 to 4
  QLabel* L_EthConn_Secondary_DNS = nullptr;
  std::array<QLineEdit*, 4> E_EthConn_Sec_DNS_IP{};  // E_EthConn_Sec_DNS_IP1 to 4

  QCheckBox* CB_EtherCAT_Master_Clear_Data_On_Fault = nullptr;
  QCheckBox* CB_EtherCAT_Master_Auto_Reset_On_Fails = nullptr;

  QLabel* L_PROFINET_IP = nullptr;
  std::array<QLineEdit*, 4> E_PROFINET_IP{};  // E_PROFINET_IP1 to 4
  QLabel* L_PROFINET_SM = nullptr;
  std::array<QLineEdit*, 4> E_PROFINET_SM{};  // E_PROFINET_SM1 to 4
  QCheckBox* CB_PROFINET_GAT = nullptr;
  std::array<QLineEdit*, 4> E_PROFINET_GAT{};  // E_PROFINET_GAT1 to 4
  QLabel* L_PROFINET_TunnelPort = nullptr;
  QLineEdit* E_PROFINET_TunnelPort = nullptr;
  QLabel* L_PROFINET_NameStation = nullptr;
  QLineEdit* E_PROFINET_NameStation = nullptr;
  QLabel* L_PROFINET_NByte_In = nullptr;
  QLineEdit* E_PROFINET_NByte_In = nullptr;
  QLabel* L_PROFINET_NByte_Out = nullptr;
  QLineEdit* E_PROFINET_NByte_Out = nullptr;
  QCheckBox* CB_PROFINET_Diagnostic = nullptr;
  QLineEdit* E_PROFINET_Diagnostic = nullptr;
  QCheckBox* CB_PROFINET_ClearData = nullptr;

  // The "." chains: the eight DNS boxes, and the twelve PROFINET address boxes.
  Ipv4EntryChain* dnsChain = nullptr;
  Ipv4EntryChain* profinetChain = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildEthernetConnection();
  void buildEtherCatMaster();
  void buildProfinet();
  void On_Change();
  void On_Click(QCheckBox* box);
};

}  // namespace quillon::gui
