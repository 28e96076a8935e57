#pragma once

#include <filesystem>
#include <string>

#include "core/shell/MessageList.h"
#include "core/shell/ProjectFiles.h"

namespace quillon {

inline constexpr const char* kDefaultDeviceIp = "192.168.2.205";
inline constexpr const char* kDefaultLanguage = "English";

// The state of the whole run, one instance, filled at start by `startUp` and read by every
// window. Field names are the established ones the documents and the team use.
struct AppState {
  std::filesystem::path Exe_Dir;       // folder of the program: settings and the updater
  std::filesystem::path Master_Dir;    // Exe_Dir/MASTER: the gateway firmware
  std::filesystem::path Projects_Dir;  // Exe_Dir/PROJECTS: one folder per project
  std::filesystem::path Language_Dir;  // Exe_Dir/LANGUAGE: language files and flag pictures

  std::string Project_Name;            // last opened or created project (remembered)
  std::filesystem::path Project_Path;  // folder of the open project; empty: none is open
  std::string Device_IP = kDefaultDeviceIp;
  std::string Language_Name = kDefaultLanguage;

  bool enable_internet = false;           // the user allows reaching the maker's web server
  bool enable_update = false;             // check for a newer version while running
  bool enable_jump_field_tables = false;  // Enter moves to the next table cell
  bool Double_Click_Auto_Size = false;    // double-click on a column title fits the column

  std::string SW_Code = "SWX9T40";
  std::string SW_Desc = "EtherCAT Master / PROFINET Slave - Converter";
  std::string SW_Title = "Velmora - Configurator SWX9T40 - EtherCAT Master / PROFINET Slave ";
  std::string SW_Version = "1.009";

  MessageList messages;
  ProjectFiles files;

  // The device update dialog's choices, remembered only while the program runs.
  int updateMode = 0;
  bool updateReadBack = true;

  bool projectOpen() const { return !Project_Path.empty(); }
  // The message text at `index`.
  const std::string& msg(int index) const { return messages[index]; }
  std::filesystem::path settingsPath() const { return Exe_Dir / "Quillon.xml"; }
  // The update-check timer runs exactly while both internet flags are set.
  bool updateTimerEnabled() const { return enable_internet && enable_update; }
};

}  // namespace quillon
