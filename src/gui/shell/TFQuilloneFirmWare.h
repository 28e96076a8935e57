#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <QWidget>

#include "core/update/ProgramLauncher.h"

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace quillon {
struct AppState;
}

namespace quillon::gui {

struct Services;
class Windows;
class ProjectLockKeeper;

// The main window: the product identity, the open project, and the numbered steps of the
// workflow, each opening its editor as a modal dialog. Creating it builds the application
// state (folders, settings, language, open project); closing it saves the settings.
class TFQuilloneFirmWare : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 694;
  static constexpr int kClientHeight = 440;

  // Runs the start-up of the program for the program folder `exeDir`.
  TFQuilloneFirmWare(AppState& state, Services& services, const std::filesystem::path& exeDir);
  ~TFQuilloneFirmWare() override;

  // Hands over the other windows of the program, created after this one.
  void setWindows(Windows* windows) { windows_ = windows; }

  void Set_Lang();
  // Puts the current language's texts on every window of the program.
  void Change_Language();
  // Runs an external program and waits for it (at most `startProgramLimit`); the windows
  // repaint while it waits but take no user input.
  void Start_Program(const std::filesystem::path& NomeSW, const std::string& Parameter, bool tipo);
  // Writes the settings document; tells the user when it cannot be written.
  bool Save_Setting();
  // Step 5: builds both device images of the open project and writes them to its bin folder
  // (on every press, whatever the user then does in the update dialog), then shows the update
  // dialog. A value that does not fit its image field refuses the build; an empty
  // configuration is built only when the user confirms. A refused or failed build is shown in
  // an error box and the dialog stays closed.
  bool Update_Device();
  // Step 4: asks for the GSDML file name, then (only on OK) for its folder, and writes it.
  void PROFINET_XML();
  // Step 5 after the images: the device update dialog over Ethernet, shown modally.
  void showDeviceUpdate();
  // The periodic update check: shows LL_Update with a link to the download page while a newer
  // version is available, then waits two hours for the next check.
  void Timer_UpdateTimer();
  // Opens the address of the clicked link of LL_Update.
  void LL_UpdateLinkClick(const QString& link);

  std::chrono::milliseconds startProgramLimit = kStartProgramLimit;

  QLabel* L_SW_Code = nullptr;
  QLabel* L_SW_Desc = nullptr;
  QLabel* L_Begin = nullptr;
  QFrame* Shape2 = nullptr;
  QLabel* L_Name_Conf = nullptr;
  QLabel* L_Name_Conf_L2 = nullptr;
  QPushButton* Btn_Info = nullptr;
  QPushButton* Btn_Opz = nullptr;
  QPushButton* Btn_Close = nullptr;
  QLabel* LL_Update = nullptr;
  QLabel* L_Step_1 = nullptr;
  QPushButton* Btn_New = nullptr;
  QPushButton* Btn_Open = nullptr;
  QLabel* L_Step_2 = nullptr;
  QPushButton* Btn_Prm_Gen = nullptr;
  QLabel* L_Step_3 = nullptr;
  QPushButton* Btn_EtherCAT_Set_Access = nullptr;
  QLabel* L_Step_4 = nullptr;
  QPushButton* Btn_PROFINET_XML = nullptr;
  QLabel* L_Step_5 = nullptr;
  QPushButton* Btn_CreateBin = nullptr;
  QLabel* L_Step_6 = nullptr;
  QLabel* L_Step_7 = nullptr;
  QLabel* L_Step_8 = nullptr;
  QLabel* L_Velmora = nullptr;
  QFrame* Shape1 = nullptr;
  // The status area: what the last step did and where its files are, or why it failed.
  QLabel* L_Status = nullptr;
  QTimer* Timer_Update = nullptr;

  // Shows `text` in the status area (an error in red).
  void showStatus(const QString& text, bool error = false);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Btn_Click(QObject* sender);
  void Create_New_Project();
  void Open_Project();
  void showActiveConfiguration();
  // Takes the lock of the project now open; when another configurator or command holds it,
  // says so, opens `before` again (the project open until then, or none) and returns false.
  bool lockOpenProject(const std::string& before);
  void updateTimerState();
  QPushButton* stepButton(int left, int top, const QIcon& glyph);
  QPushButton* smallButton(int left, const QIcon& glyph);
  QLabel* label(int left, int top, bool bold);

  AppState& state_;
  Services& services_;
  Windows* windows_ = nullptr;
  std::unique_ptr<ProjectLockKeeper> projectLock_;
  bool centred_ = false;
};

}  // namespace quillon::gui
