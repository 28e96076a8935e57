#include "gui/shell/Windows.h"

#include "gui/shell/TFAbout.h"
#include "gui/shell/TFNew_Project.h"
#include "gui/shell/TFOpenConf.h"
#include "gui/shell/TFQuilloneFirmWare.h"
#include "gui/shell/TFSoftOptions.h"

namespace quillon::gui {

Windows::Windows(AppState& state, Services& services, const std::filesystem::path& exeDir)
    : main(std::make_unique<TFQuilloneFirmWare>(state, services, exeDir)) {
  QWidget* owner = main.get();
  newProject = new TFNew_Project(state, services, owner);
  openConf = new TFOpenConf(state, services, owner);
  about = new TFAbout(state, services, owner);
  softOptions = new TFSoftOptions(state, services, owner);
  softOptions->onLanguageChanged = [this] { main->Change_Language(); };
  main->setWindows(this);
}

Windows::~Windows() = default;

}  // namespace quillon::gui
