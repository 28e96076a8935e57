/*
 * Creates every window of the program and wires them together. The main window is built first in
 * the member initializer, so the application state it sets up exists before any dialog reads it.
 * Each dialog gets the main window as its Qt parent and is destroyed with it. Cross-window
 * callbacks and sub-dialog links are set only after all windows exist, and `main` learns of this
 * object last.
 */
#include "gui/shell/Windows.h"

#include "gui/esi/TFEtherCATMaster_SelectDev.h"
#include "gui/ethercat/TFEtherCATMaster.h"
#include "gui/ethercat/TFEtherCATMaster_PDO_Map_Insert.h"
#include "gui/ethercat/TFEtherCATMaster_PDO_Mapping.h"
#include "gui/ethercat/TFEtherCATMaster_Slots.h"
#include "gui/parameters/TFParGen.h"
#include "gui/profinet/TFProfinetFileName.h"
#include "gui/shell/TFAbout.h"
#include "gui/shell/TFNew_Project.h"
#include "gui/shell/TFOpenConf.h"
#include "gui/shell/TFQuilloneFirmWare.h"
#include "gui/shell/TFSoftOptions.h"
#include "gui/update/TFBoot.h"

namespace quillon::gui {

Windows::Windows(AppState& state, Services& services, const std::filesystem::path& exeDir)
    : main(std::make_unique<TFQuilloneFirmWare>(state, services, exeDir)) {
  QWidget* owner = main.get();
  newProject = new TFNew_Project(state, services, owner);
  openConf = new TFOpenConf(state, services, owner);
  about = new TFAbout(state, services, owner);
  softOptions = new TFSoftOptions(state, services, owner);
  // The callback captures `this`, and it stays valid because the dialogs live inside `main`, which
  // this object owns.
  softOptions->onLanguageChanged = [this] { main->Change_Language(); };
  etherCATMaster = new TFEtherCATMaster(state, services, owner);
  selectDev = new TFEtherCATMaster_SelectDev(state, services, owner);
  parGen = new TFParGen(state, services, owner);
  boot = new TFBoot(state, services, owner);
  // The update dialog runs external programs through the main window's `Start_Program`, with its
  // wait limit and blocked input.
  boot->startProgram = [this](const std::filesystem::path& program, const std::string& parameters,
                              bool hidden) { main->Start_Program(program, parameters, hidden); };
  profinetFileName = new TFProfinetFileName(state, services, owner);
  slotsDialog = new TFEtherCATMaster_Slots(state, services, owner);
  pdoMapping = new TFEtherCATMaster_PDO_Mapping(state, services, owner);
  pdoMapInsert = new TFEtherCATMaster_PDO_Map_Insert(state, services, owner);
  // These links need every sub-dialog already built, so they come after all the `new` calls.
  etherCATMaster->setDialogs(selectDev, slotsDialog, pdoMapping);
  pdoMapping->setInsertDialog(pdoMapInsert);
  main->setWindows(this);
}

// The destructor is defined here, where `TFQuilloneFirmWare` is a complete type, so
// `std::unique_ptr` can delete it.
Windows::~Windows() = default;

}  // namespace quillon::gui
