/*
 * Fills AppState at program start. It sets the folder paths first, because readSettings and
 * loadLanguage read from them. The project is opened last, because it depends on the remembered
 * name that the settings supply.
 */
#include "core/shell/StartUp.h"

#include <system_error>

#include "core/files/SafeName.h"
#include "core/shell/LanguageFile.h"
#include "core/shell/Settings.h"

namespace quillon {

void startUp(AppState& state, const std::filesystem::path& exeDir) {
  state.Exe_Dir = exeDir;
  state.Master_Dir = exeDir / "MASTER";
  state.Projects_Dir = exeDir / "PROJECTS";
  state.Language_Dir = exeDir / "LANGUAGE";
  for (const std::filesystem::path* dir :
       {&state.Master_Dir, &state.Projects_Dir, &state.Language_Dir}) {
    std::error_code ec;
    // Creation is one level only, and any error is dropped; later reads simply find nothing.
    if (!std::filesystem::exists(*dir, ec)) std::filesystem::create_directory(*dir, ec);
  }

  state.Project_Name.clear();
  state.updateReadBack = true;
  readSettings(state);

  // loadLanguage returns the name it actually loaded, and that name replaces the remembered one.
  state.Language_Name = loadLanguage(state.messages, state.Language_Dir, state.Language_Name);

  // A remembered name that is not a plain folder name never opens anything outside PROJECTS.
  std::error_code ec;
  // Short-circuits, so an empty or unsafe name never reaches the file system check.
  const bool exists = !state.Project_Name.empty() && isSafePathComponent(state.Project_Name) &&
                      std::filesystem::is_directory(state.Projects_Dir / state.Project_Name, ec);
  state.Project_Path = exists ? state.Projects_Dir / state.Project_Name : std::filesystem::path();
  state.files = Set_Files(state.Project_Path);
}

}  // namespace quillon
