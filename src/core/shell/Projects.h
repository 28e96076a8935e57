#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/shell/AppState.h"

namespace quillon {

// A project is a folder under PROJECTS; its name is the folder's name. A new project holds
// only the empty folder "bin"; every editor creates its document the first time it saves.

// Message indexes of the refusals when a project is created.
inline constexpr int kMsgProjectCannotCreate = 105;
inline constexpr int kMsgProjectExists = 106;
inline constexpr int kMsgProjectNameEmpty = 107;

struct NewProjectResult {
  int errorMessage = 0;          // 0 when created, else the message index to show
  std::filesystem::path folder;  // the created project folder
  bool ok() const { return errorMessage == 0; }
};

// Creates the folder `projectsDir`/`name` (one level) and its "bin" folder. The name is taken
// as typed, without trimming. An empty name gives 107, an existing folder 106; a name that is
// not one plain folder name (a path separator, "." or "..") or that the file system refuses
// gives 105, so a name never creates anything outside `projectsDir`.
NewProjectResult createNewProject(const std::filesystem::path& projectsDir,
                                  const std::string& name);

// Makes `name` the open project (an empty name closes it) and rebuilds the project file paths.
void openProject(AppState& state, const std::string& name);

// The project folders under `projectsDir`: every folder that is not hidden, sorted by name
// without regard to letter case (names that differ only in case keep a stable order).
std::vector<std::string> Load_Existing_Configuration(const std::filesystem::path& projectsDir);

// The index of the first entry of `list` equal to `name` without regard to (ASCII) letter
// case, or -1.
int Search_Open_Conf(const std::vector<std::string>& list, std::string_view name);

// The name of the open project as the Open dialog looks it up: the part of `Project_Path`
// after `Projects_Dir`; empty when no project is open.
std::string openProjectFolderName(const AppState& state);

// The entry the Open dialog selects first: the open project when the list holds it (letter
// case aside), else the first entry; -1 for an empty list.
int preselectedProject(const std::vector<std::string>& list, std::string_view openName);

// The two lines of the main window's Active Configuration labels.
struct ActiveConfigurationTexts {
  std::string line1;
  std::string line2;
};
ActiveConfigurationTexts activeConfigurationTexts(const AppState& state);

}  // namespace quillon
