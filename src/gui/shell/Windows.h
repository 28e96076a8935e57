#pragma once

#include <filesystem>
#include <memory>

namespace quillon {
struct AppState;
}

namespace quillon::gui {

struct Services;
class TFQuilloneFirmWare;
class TFNew_Project;
class TFOpenConf;
class TFAbout;
class TFSoftOptions;
class TFParGen;
class TFBoot;
class TFProfinetFileName;
class TFEtherCATMaster_SelectDev;
class TFEtherCATMaster;
class TFEtherCATMaster_Slots;
class TFEtherCATMaster_PDO_Mapping;
class TFEtherCATMaster_PDO_Map_Insert;

// Every window of the program, created once at start in a fixed order and kept for the whole
// run: the main window first (its creation builds the application state the others read),
// then the dialogs, which are hidden, not destroyed, when they close.
class Windows {
 public:
  Windows(AppState& state, Services& services, const std::filesystem::path& exeDir);
  ~Windows();
  Windows(const Windows&) = delete;
  Windows& operator=(const Windows&) = delete;

  std::unique_ptr<TFQuilloneFirmWare> main;
  // Owned by the main window (their Qt parent).
  TFNew_Project* newProject = nullptr;
  TFOpenConf* openConf = nullptr;
  TFAbout* about = nullptr;
  TFSoftOptions* softOptions = nullptr;
  TFParGen* parGen = nullptr;
  TFBoot* boot = nullptr;
  TFProfinetFileName* profinetFileName = nullptr;
  TFEtherCATMaster_SelectDev* selectDev = nullptr;
  TFEtherCATMaster* etherCATMaster = nullptr;
  TFEtherCATMaster_Slots* slotsDialog = nullptr;
  TFEtherCATMaster_PDO_Mapping* pdoMapping = nullptr;
  TFEtherCATMaster_PDO_Map_Insert* pdoMapInsert = nullptr;
};

}  // namespace quillon::gui
