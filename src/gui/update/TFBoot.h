#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "core/update/TickClock.h"
#include "gui/common/DialogFrame.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace quillon::gui {

class Ipv4EntryChain;

// The device update dialog of Step 5: the gateway's IP address, what to update (firmware,
// configuration or both) and whether the updater reads the memory back. "Execute Update
// Firmware" probes the address with ICMP echo requests, remembers it, writes the operations
// file Ethernet_Update.xml beside the program and runs the external updater, which sends the
// files to the gateway's boot loader.
class TFBoot : public DialogFrame {
  Q_OBJECT

 public:
  // The layout of this product: update over Ethernet.
  static constexpr int kUpdateByEthernet = 1;
  static constexpr int kClientWidth = 449;
  static constexpr int kAddressPanelHeight = 64;
  static constexpr int kOptionsPanelHeight = 84;

  TFBoot(AppState& state, Services& services, QWidget* parent);

  void Set_Lang() override;
  void FormShow() override;
  // Probes the typed address; when the gateway answers, remembers the address and choices,
  // writes the operations file and runs the updater. The dialog stays open.
  void Btn_UpdateClick();

  // Which layout the dialog shows; the main window sets it before each showing.
  int Form_Type = kUpdateByEthernet;
  // Runs the updater and waits for it (the main window's Start_Program).
  std::function<void(const std::filesystem::path& program, const std::string& parameters,
                     bool hidden)>
      startProgram;
  // The probe's time; tests put in a simulated clock.
  TickClock* probeClock = &steadyClock_;

  QWidget* P_IP_Address = nullptr;
  QLabel* L_IP_Address = nullptr;
  std::array<QLineEdit*, 4> E_IP{};  // E_IP1 to E_IP4
  QWidget* P_Options = nullptr;
  QLabel* L_Update_Option = nullptr;
  QComboBox* CB_Update_Options = nullptr;
  QCheckBox* CB_Update_Option_Read_Back = nullptr;
  QPushButton* Btn_Update = nullptr;

 private:
  SteadyTickClock steadyClock_;
  Ipv4EntryChain* addressChain_ = nullptr;
  bool probing_ = false;
};

}  // namespace quillon::gui
