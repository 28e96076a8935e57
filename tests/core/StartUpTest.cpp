/*
 * Tests startUp on an executable folder. It creates the MASTER, PROJECTS and LANGUAGE folders and
 * reads Quillon.xml without writing it. It opens the remembered project only when that name is a
 * folder under PROJECTS. It loads the remembered language from LANGUAGE, falling back to English
 * messages when no file matches.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "core/shell/Settings.h"
#include "core/shell/StartUp.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

TEST(StartUp, FirstStartInAnEmptyFolder) {
  test::TempFolder exe;
  AppState state;
  startUp(state, exe.path());
  for (const char* folder : {"MASTER", "PROJECTS", "LANGUAGE"}) {
    EXPECT_TRUE(fs::is_directory(exe / folder)) << folder;
  }
  EXPECT_EQ(state.Projects_Dir, exe / "PROJECTS");
  EXPECT_FALSE(state.projectOpen());
  EXPECT_EQ(state.Project_Name, "");
  EXPECT_EQ(state.Language_Name, "English");
  EXPECT_EQ(state.Device_IP, "192.168.2.205");
  // The update timer is off by default.
  EXPECT_FALSE(state.updateTimerEnabled());
  EXPECT_FALSE(fs::exists(exe / "Quillon.xml"));  // written only on close
  EXPECT_EQ(state.msg(0), "Begin");
}

TEST(StartUp, RememberedProjectOpensOnlyWhileItsFolderExists) {
  test::TempFolder exe;
  exe.write("Quillon.xml",
            "<Conf_Settings><lastproj><projectname>Line1</projectname></lastproj>"
            "<lastinternet><enable_internet>1</enable_internet><enable_update>1</enable_update>"
            "</lastinternet></Conf_Settings>");
  AppState missing;
  startUp(missing, exe.path());
  EXPECT_FALSE(missing.projectOpen());
  // The name is kept even though the project is not open, so it is saved again on close.
  EXPECT_EQ(missing.Project_Name, "Line1");  // kept, so it is saved again on close
  // With enable_internet and enable_update both 1, the update timer is on.
  EXPECT_TRUE(missing.updateTimerEnabled());

  fs::create_directories(exe / "PROJECTS" / "Line1");
  AppState present;
  startUp(present, exe.path());
  EXPECT_EQ(present.Project_Path, exe / "PROJECTS" / "Line1");
  EXPECT_EQ(present.files.ParGen, exe / "PROJECTS" / "Line1" / "ParGen.xml");
}

TEST(StartUp, RememberedNameOutsideProjectsNeverOpens) {
  test::TempFolder exe;
  exe.write("Quillon.xml",
            "<Conf_Settings><lastproj><projectname>..</projectname></lastproj></Conf_Settings>");
  AppState state;
  startUp(state, exe.path());
  EXPECT_FALSE(state.projectOpen());
}

TEST(StartUp, LanguageWithoutFileFallsBackToEnglish) {
  test::TempFolder exe;
  exe.write("Quillon.xml",
            "<Conf_Settings><lastlang><language>Klingon</language></lastlang></Conf_Settings>");
  // Only a Deutsch file exists, so Klingon has no file and English is used.
  exe.write("LANGUAGE/Deutsch.lng", "STR0 = Anfang\r\n");
  AppState state;
  startUp(state, exe.path());
  EXPECT_EQ(state.Language_Name, "English");
  EXPECT_EQ(state.msg(0), "Begin");

  exe.write("Quillon.xml",
            "<Conf_Settings><lastlang><language>Deutsch</language></lastlang></Conf_Settings>");
  AppState german;
  startUp(german, exe.path());
  EXPECT_EQ(german.Language_Name, "Deutsch");
  EXPECT_EQ(german.msg(0), "Anfang");
  // msg(1) is absent from the Deutsch file and still has its English text.
  EXPECT_EQ(german.msg(1), "Step 1");
}

}  // namespace
}  // namespace quillon
