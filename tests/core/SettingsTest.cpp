/*
 * Tests the settings document Quillon.xml in Exe_Dir. Save_Setting writes every value in a fixed
 * layout, and readSettings and applySettingsDocument read them back. Each value that is missing or
 * cannot be parsed falls back to its own default. A failed write reports an error and leaves what
 * is on disk unchanged.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "core/shell/Settings.h"

namespace quillon {
namespace {

AppState stateIn(const test::TempFolder& folder) {
  AppState state;
  state.Exe_Dir = folder.path();
  return state;
}

TEST(Settings, FirstCloseWritesDefaultsInFixedOrder) {
  test::TempFolder folder;
  AppState state = stateIn(folder);
  // With no document, readSettings leaves the defaults the expected text shows: no project, the
  // default IP, English and every flag 0.
  readSettings(state);  // no document yet
  ASSERT_TRUE(Save_Setting(state));
  EXPECT_EQ(test::readFile(folder / "Quillon.xml"),
            "<?xml version=\"1.0\"?>\n"
            "<Conf_Settings>\n"
            "  <lastproj>\n    <projectname />\n  </lastproj>\n"
            "  <lastipadd>\n    <ipaddress>192.168.2.205</ipaddress>\n  </lastipadd>\n"
            "  <lastlang>\n    <language>English</language>\n  </lastlang>\n"
            "  <lastinternet>\n"
            "    <enable_internet>0</enable_internet>\n"
            "    <enable_update>0</enable_update>\n"
            "    <enable_jump_field_tables>0</enable_jump_field_tables>\n"
            "    <Double_Click_Auto_Size>0</Double_Click_Auto_Size>\n"
            "  </lastinternet>\n"
            "</Conf_Settings>\n");
}

TEST(Settings, RoundTripKeepsEveryValue) {
  test::TempFolder folder;
  AppState state = stateIn(folder);
  // Characters special to XML and a multi-byte UTF-8 character check that the name is escaped on
  // write and restored on read.
  state.Project_Name = "Line <1> & \"2\" \xC3\xA9";
  state.Device_IP = "10.0.0.7";
  state.Language_Name = "Deutsch";
  state.enable_internet = true;
  state.enable_update = false;
  state.enable_jump_field_tables = true;
  state.Double_Click_Auto_Size = true;
  ASSERT_TRUE(Save_Setting(state));

  AppState read = stateIn(folder);
  readSettings(read);
  EXPECT_EQ(read.Project_Name, state.Project_Name);
  EXPECT_EQ(read.Device_IP, "10.0.0.7");
  EXPECT_EQ(read.Language_Name, "Deutsch");
  EXPECT_TRUE(read.enable_internet);
  EXPECT_FALSE(read.enable_update);
  EXPECT_TRUE(read.enable_jump_field_tables);
  EXPECT_TRUE(read.Double_Click_Auto_Size);
}

TEST(Settings, EachValueHasItsOwnDefault) {
  AppState state;
  // Another root name, no lastinternet, an empty language, a flag written "true".
  applySettingsDocument(state,
                        "<Other><lastproj><projectname>P1</projectname></lastproj>"
                        "<lastlang><language></language></lastlang></Other>");
  // The root element's name is not checked: values under Other are still read.
  EXPECT_EQ(state.Project_Name, "P1");
  EXPECT_EQ(state.Device_IP, "192.168.2.205");
  // An empty language element gives an empty name, not English; the default applies only when the
  // element is missing, as the second document shows.
  EXPECT_EQ(state.Language_Name, "");
  EXPECT_FALSE(state.enable_internet || state.enable_update || state.enable_jump_field_tables ||
               state.Double_Click_Auto_Size);

  applySettingsDocument(state,
                        "<Conf_Settings><lastinternet><enable_internet>1</enable_internet>"
                        "<enable_update>true</enable_update><enable_jump_field_tables> 1"
                        "</enable_jump_field_tables></lastinternet></Conf_Settings>");
  // Each document replaces every value: those absent from it go back to their defaults instead of
  // keeping P1 or the empty language.
  EXPECT_TRUE(state.enable_internet);
  EXPECT_FALSE(state.enable_update);             // only "1" is true
  EXPECT_FALSE(state.enable_jump_field_tables);  // not exactly "1"
  EXPECT_EQ(state.Project_Name, "");
  EXPECT_EQ(state.Language_Name, "English");
}

TEST(Settings, BrokenDocumentGivesDefaultsOfAMissingOne) {
  // Each text fails to parse, so every value returns to its default, even one set before; the
  // truncated text is not read in part, as the missing P1 shows.
  const std::string broken[] = {
      "",
      "<Conf_Settings><lastproj><projectname>P1</projectname>",  // truncated
      std::string("\x00\xFF\xFE\x01\x02garbage", 12),
      "not xml at all",
      "<a><b></a>",
  };
  for (const std::string& text : broken) {
    AppState state;
    state.Project_Name = "before";
    state.enable_internet = true;
    applySettingsDocument(state, text);
    EXPECT_EQ(state.Project_Name, "") << text;
    EXPECT_EQ(state.Device_IP, "192.168.2.205");
    EXPECT_EQ(state.Language_Name, "English");
    EXPECT_FALSE(state.enable_internet);
  }
}

TEST(Settings, FailedWriteReportsAndKeepsOldFile) {
  test::TempFolder folder;
  AppState state = stateIn(folder);
  // A missing folder makes the write fail, and the error text is filled in.
  state.Exe_Dir = folder / "missing-folder";
  std::string error;
  EXPECT_FALSE(Save_Setting(state, &error));
  EXPECT_FALSE(error.empty());

  // The settings path taken by a folder: the write fails and the folder stays.
  state.Exe_Dir = folder.path();
  // A folder with the settings file's name makes the write fail.
  std::filesystem::create_directory(folder / "Quillon.xml");
  EXPECT_FALSE(Save_Setting(state));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "Quillon.xml"));
  // Only that folder remains in the directory, so a failed write leaves no other file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

}  // namespace
}  // namespace quillon
