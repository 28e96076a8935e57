/*
 * Creates, lists and opens project folders under the projects folder. Load_Existing_Configuration
 * lists them, Search_Open_Conf and preselectedProject choose the entry to select first, and
 * openProject stores the choice in AppState and rebuilds its file paths.
 */
#include "core/shell/Projects.h"

#include <algorithm>
#include <system_error>

#include "core/files/SafeName.h"
#include "core/text/TextUtil.h"

namespace quillon {

NewProjectResult createNewProject(const std::filesystem::path& projectsDir,
                                  const std::string& name) {
  NewProjectResult result;
  // The checks run in a fixed order: empty name, then unsafe name, then existing folder. An empty
  // name therefore reports 107, never 105.
  if (name.empty()) {
    result.errorMessage = kMsgProjectNameEmpty;
    return result;
  }
  if (!isSafePathComponent(name)) {
    result.errorMessage = kMsgProjectCannotCreate;
    return result;
  }
  const std::filesystem::path folder = projectsDir / name;
  std::error_code ec;
  // When exists fails with an error it returns false, and create_directory below reports the
  // failure as 105.
  if (std::filesystem::exists(folder, ec)) {
    result.errorMessage = kMsgProjectExists;
    return result;
  }
  // create_directory returns false when the folder appeared since the check, so that case also
  // reports 105.
  if (!std::filesystem::create_directory(folder, ec) || ec) {
    result.errorMessage = kMsgProjectCannotCreate;
    return result;
  }
  std::filesystem::create_directories(folder / "bin", ec);  // a failure here is not fatal
  result.folder = folder;
  return result;
}

void openProject(AppState& state, const std::string& name) {
  state.Project_Name = name;
  // An empty name gives an empty path, which Set_Files turns into empty document paths.
  state.Project_Path = name.empty() ? std::filesystem::path() : state.Projects_Dir / name;
  state.files = Set_Files(state.Project_Path);
}

std::vector<std::string> Load_Existing_Configuration(const std::filesystem::path& projectsDir) {
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(projectsDir, ec);
  if (ec) return names;
  for (const std::filesystem::directory_entry& entry : it) {
    std::error_code typeError;
    if (!entry.is_directory(typeError)) continue;
    std::string name = entry.path().filename().string();
    // Names starting with '.' are skipped, and so is the empty name.
    if (name.empty() || name.front() == '.') continue;  // hidden folders
    names.push_back(std::move(name));
  }
  // Same order as the language list: case-blind, with ties broken by the exact bytes.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string ua = asciiUpper(a), ub = asciiUpper(b);
    return ua != ub ? ua < ub : a < b;
  });
  return names;
}

int Search_Open_Conf(const std::vector<std::string>& list, std::string_view name) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (equalsIgnoreAsciiCase(list[i], name)) return static_cast<int>(i);
  }
  return -1;
}

std::string openProjectFolderName(const AppState& state) {
  // The project must sit directly in Projects_Dir: "/q/PROJECTS/Pump" gives "Pump", while a path
  // one level deeper gives an empty name.
  if (state.Project_Path.empty() || state.Project_Path.parent_path() != state.Projects_Dir) {
    return {};
  }
  return state.Project_Path.filename().string();
}

int preselectedProject(const std::vector<std::string>& list, std::string_view openName) {
  const int found = Search_Open_Conf(list, openName);
  if (found >= 0) return found;
  // When the open project is not in the list, the first entry is selected instead.
  return list.empty() ? -1 : 0;
}

ActiveConfigurationTexts activeConfigurationTexts(const AppState& state) {
  if (state.projectOpen()) return {state.msg(11), state.Project_Name};
  return {state.msg(9), state.msg(10)};
}

}  // namespace quillon
