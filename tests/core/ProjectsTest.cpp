/*
 * Tests the project-folder functions. createNewProject makes a folder holding only a bin
 * subfolder, and it refuses empty, existing or path-like names with a message number. The open
 * list shows only visible folders, in name order. The search and preselect helpers return list
 * indices. openProject fills the project paths and the two label texts.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "core/shell/Projects.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

// Paths are made relative to folder and sorted, so results do not depend on directory iteration
// order; the walk is recursive so entries such as Line1/bin appear.
std::vector<std::string> entriesOf(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    names.push_back(fs::relative(entry.path(), folder).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Projects, NewProjectHoldsOnlyItsBinFolder) {
  test::TempFolder projects;
  const NewProjectResult result = createNewProject(projects.path(), "Line1");
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.folder, projects / "Line1");
  EXPECT_EQ(entriesOf(projects.path()), (std::vector<std::string>{"Line1", "Line1/bin"}));
}

TEST(Projects, RefusedNamesCreateNothing) {
  test::TempFolder root;
  const fs::path projects = root / "PROJECTS";
  fs::create_directories(projects / "Existing");
  // Message numbers: 107 for an empty name, 106 for a folder that already exists, 105 for any name
  // that is not a single plain path component or is too long.
  const struct {
    std::string name;
    int message;
  } cases[] = {
      {"", 107},
      {"Existing", 106},
      {".", 105},
      {"..", 105},
      {"../outside", 105},
      {"a/b", 105},
      {"a\\b", 105},
      {"/abs", 105},
      {std::string(300, 'x'), 105},  // longer than a file name may be
  };
  for (const auto& c : cases) {
    EXPECT_EQ(createNewProject(projects, c.name).errorMessage, c.message) << c.name;
  }
  // Nothing was created anywhere under root, not even outside PROJECTS by the "../outside" case.
  EXPECT_EQ(entriesOf(root.path()), (std::vector<std::string>{"PROJECTS", "PROJECTS/Existing"}));
}

TEST(Projects, NameIsTakenAsTyped) {
  test::TempFolder projects;
  // Leading, trailing and inner blanks are kept, not trimmed.
  EXPECT_TRUE(createNewProject(projects.path(), " Line 2 ").ok());
  EXPECT_TRUE(fs::is_directory(projects / " Line 2 "));
  EXPECT_TRUE(createNewProject(projects.path(), "a..b").ok());  // dots inside a name are fine
}

TEST(Projects, OpenListSkipsFilesAndHiddenFoldersAndIgnoresCase) {
  test::TempFolder projects;
  for (const char* name : {"beta", "Alpha", "gamma", ".hidden"}) {
    fs::create_directory(projects / name);
  }
  test::TempFolder files;
  projects.write("file.xml", "x");
  // The hidden folder and file.xml are left out of the list.
  const std::vector<std::string> list = Load_Existing_Configuration(projects.path());
  EXPECT_EQ(list, (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  // A missing projects folder gives an empty list rather than an error.
  EXPECT_TRUE(Load_Existing_Configuration(projects / "missing").empty());

  // The search ignores case and returns -1 when no name matches.
  EXPECT_EQ(Search_Open_Conf(list, "BETA"), 1);
  EXPECT_EQ(Search_Open_Conf(list, "delta"), -1);
  // Preselect gives the matching index, 0 when no name is given, and -1 for an empty list.
  EXPECT_EQ(preselectedProject(list, "GAMMA"), 2);
  EXPECT_EQ(preselectedProject(list, ""), 0);
  EXPECT_EQ(preselectedProject({}, "x"), -1);
}

TEST(Projects, OpeningSetsPathsAndLabels) {
  AppState state;
  state.Projects_Dir = "/p/PROJECTS";
  EXPECT_EQ(activeConfigurationTexts(state).line1, "None Configuration Opened ");
  EXPECT_EQ(activeConfigurationTexts(state).line2, "Use Step1 to open or create new configuration");

  openProject(state, "Line1");
  EXPECT_EQ(state.Project_Path, fs::path("/p/PROJECTS/Line1"));
  EXPECT_EQ(state.files.ParGen, fs::path("/p/PROJECTS/Line1/ParGen.xml"));
  EXPECT_EQ(state.files.EtherCAT_Master, fs::path("/p/PROJECTS/Line1/EtherCAT_Master.xml"));
  EXPECT_EQ(state.files.otherProtocolDocuments.size(), 26u);
  EXPECT_EQ(openProjectFolderName(state), "Line1");
  EXPECT_EQ(activeConfigurationTexts(state).line1, "Opened Configuration of the Converter : ");
  EXPECT_EQ(activeConfigurationTexts(state).line2, "Line1");

  // Opening with an empty name clears the project path and every document path.
  openProject(state, "");  // an empty list confirmed: no project is open
  EXPECT_FALSE(state.projectOpen());
  EXPECT_TRUE(state.files.ParGen.empty());
  EXPECT_EQ(openProjectFolderName(state), "");
}

}  // namespace
}  // namespace quillon
