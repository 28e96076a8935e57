// The slave list operations of the EtherCAT master editor: adding from an ESI file (with the
// copy into ESI_Files and its module description files), removing and moving.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "core/ethercat/ConfigurationDocument.h"
#include "core/ethercat/EtherCatEditorOps.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using Outcome = AddSlaveResult::Outcome;

// The demo project's ESI_Files, reached from the fixtures folder by climbing two levels.
const fs::path kDemoEsi =
    fs::path(QUILLON_FIXTURES_DIR) / ".." / ".." / "examples" / "DemoLine" / "ESI_Files";

// An ESI file with one device whose module file is named by `reference`.
std::string esiReferencing(const std::string& reference, const std::string& name = "Device") {
  // The reference is inserted as plain text. Callers pass backslash-separated relative paths or an
  // absolute path.
  return "<EtherCATInfo><InfoReference>" + reference +
         "</InfoReference><Descriptions><Devices><Device><Type ProductCode=\"#x1\" "
         "RevisionNo=\"#x1\">D</Type><Name>" +
         name + "</Name></Device></Devices></Descriptions></EtherCATInfo>";
}

std::string esiNamed(const std::string& name) {
  return "<EtherCATInfo><Descriptions><Devices><Device><Type ProductCode=\"#x1\" "
         "RevisionNo=\"#x1\">D</Type><Name>" +
         name + "</Name></Device></Devices></Descriptions></EtherCATInfo>";
}

// Every file below `folder`, as paths relative to it.
std::vector<std::string> filesBelow(const fs::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), folder).string());
  }
  // Sorted so that comparisons do not depend on the directory iteration order.
  std::sort(files.begin(), files.end());
  return files;
}

// Device chooser for files with a single device: it fails the test if it is ever called.
int neverAsked(const std::vector<TDeviceChoiceRow>&) {
  ADD_FAILURE() << "the device choice was asked";
  return -1;
}

SameNameChoice notAskedSameName(const std::string& name, int) {
  ADD_FAILURE() << "the same-name question was asked for " << name;
  return SameNameChoice::Cancel;
}

// Every file below `folder` with its content.
std::vector<std::pair<std::string, std::string>> contentsBelow(const fs::path& folder) {
  // Read in binary so contents compare byte for byte.
  std::vector<std::pair<std::string, std::string>> files;
  for (const std::string& name : filesBelow(folder)) {
    std::ifstream in(folder / name, std::ios::binary);
    files.emplace_back(name, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  return files;
}

TEST(EtherCatEditorOpsTest, ModuleFileInASubFolderIsCopiedToTheSameRelativePlace) {
  test::TempFolder project;
  const fs::path esi = project / "ESI_Files";
  std::vector<TESI_File> list;
  // The demo coupler names its module file inside a subfolder. Both files are expected in
  // ESI_Files under the same relative paths.
  const AddSlaveResult result =
      Add_EtherCAT_Slave(list, kDemoEsi / "Norvane NV-BC.xml", esi, neverAsked, notAskedSameName);
  ASSERT_EQ(result.outcome, Outcome::Added) << result.detail;
  // index is the position of the new slave in list.
  EXPECT_EQ(result.index, 0);
  EXPECT_EQ(filesBelow(esi), (std::vector<std::string>{"Norvane NV-BC Modules/NV-BC-Modules.xml",
                                                       "Norvane NV-BC.xml"}));
  ASSERT_EQ(list.size(), 1u);
  const TESI_File& slave = list[0];
  EXPECT_EQ(slave.ESIFileName, "Norvane NV-BC.xml");
  EXPECT_TRUE(slave.Enable);
  // A new slave starts enabled, with empty NodeAddress and Mnemonic.
  EXPECT_EQ(slave.NodeAddress, "");
  EXPECT_EQ(slave.Mnemonic, "");
  ASSERT_EQ(slave.PD_In_Slot_List.size(), 2u);  // the default module in both instances

  // At the next opening the slave is read from ESI_Files, module file included.
  const fs::path document = project / "EtherCAT_Master.xml";
  ASSERT_TRUE(Save_Configuration(document, list));
  // Loading reads each slave from the esi folder. The two slot objects can only reappear if the
  // module file was copied there.
  const std::vector<TESI_File> loaded = Load_Configuration(document, esi);
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0].PD_In_Slot_List.size(), 2u);
  // Saving and loading must give back the same configuration document.
  EXPECT_EQ(configurationDocument(loaded), configurationDocument(list));
}

TEST(EtherCatEditorOpsTest, FilesFromAnotherFolderThatCannotBeUsedAreRefused) {
  test::TempFolder project;
  test::TempFolder source;
  const fs::path esi = project / "ESI_Files";
  fs::create_directories(esi);
  source.write("mod.xml", "<EtherCATModule/>");
  source.write("inner/mod.xml", "<EtherCATModule/>");
  struct Case {
    const char* name;
    std::string file;     // relative to the source folder
    std::string content;  // of that file
  };
  // Each case is expected to be refused with message 5420, leaving the list empty.
  const std::vector<Case> cases = {
      {"malformed", "malformed.xml", "<EtherCATInfo><Descriptions>"},
      {"module file missing", "missing_ref.xml", esiReferencing("Modules\\Absent.xml")},
      {"reference climbs out", "inner/climbs.xml", esiReferencing("..\\mod.xml")},
      {"reference is absolute", "absolute.xml", esiReferencing((source / "mod.xml").string())},
      {"one of two references missing", "two_refs.xml",
       "<EtherCATInfo><InfoReference>mod.xml</InfoReference><InfoReference>gone.xml"
       "</InfoReference><Descriptions><Devices><Device><Name>D</Name></Device></Devices>"
       "</Descriptions></EtherCATInfo>"},
  };
  for (const Case& c : cases) {
    const fs::path file = source.write(c.file, c.content);
    std::vector<TESI_File> list;
    const AddSlaveResult result = Add_EtherCAT_Slave(list, file, esi, neverAsked, notAskedSameName);
    EXPECT_EQ(result.outcome, Outcome::Refused) << c.name;
    EXPECT_EQ(result.message, 5420) << c.name;
    EXPECT_TRUE(list.empty()) << c.name;
  }
  // A refused add leaves ESI_Files as it was: no copy of the ESI file or of a usable
  // reference stays, and nothing was written outside ESI_Files.
  EXPECT_FALSE(fs::exists(project / "mod.xml"));
  EXPECT_EQ(filesBelow(esi), std::vector<std::string>{});
  // CopyInfoReferenceFile refuses a reference that climbs out of the folder and a file that does
  // not exist. A file without EtherCATInfo names no references and succeeds.
  EXPECT_FALSE(CopyInfoReferenceFile(source / "inner/climbs.xml", esi));
  EXPECT_FALSE(CopyInfoReferenceFile(source / "no such file.xml", esi));
  EXPECT_TRUE(CopyInfoReferenceFile(source / "mod.xml", esi));  // no EtherCATInfo: none named
}

TEST(EtherCatEditorOpsTest, FilesWithoutADeviceAddNothingSilently) {
  test::TempFolder project;
  test::TempFolder source;
  const fs::path esi = project / "ESI_Files";
  fs::create_directories(esi);
  const std::vector<std::pair<std::string, std::string>> files = {
      {"other_root.xml", "<Something><Descriptions/></Something>"},
      {"empty_root.xml", "<EtherCATInfo/>"},
      {"no_devices.xml", "<EtherCATInfo><Descriptions><Devices/></Descriptions></EtherCATInfo>"},
  };
  for (const auto& [name, content] : files) {
    std::vector<TESI_File> list;
    const AddSlaveResult result =
        Add_EtherCAT_Slave(list, source.write(name, content), esi, neverAsked, notAskedSameName);
    // Message 0: a file without a device is not reported as an error.
    EXPECT_EQ(result.outcome, Outcome::Ignored) << name;
    EXPECT_EQ(result.message, 0) << name;
    EXPECT_TRUE(list.empty()) << name;
  }
  // Inside ESI_Files nothing is copied or checked: a malformed file is ignored silently, and
  // a file whose module file is missing is added.
  std::vector<TESI_File> list;
  // This list is shared by the next three calls, so the two successful adds leave two slaves.
  const fs::path malformed = project.write("ESI_Files/malformed.xml", "<EtherCATInfo>");
  EXPECT_EQ(Add_EtherCAT_Slave(list, malformed, esi, neverAsked, notAskedSameName).outcome,
            Outcome::Ignored);
  const fs::path referencing = project.write("ESI_Files/refs.xml", esiReferencing("absent.xml"));
  EXPECT_EQ(Add_EtherCAT_Slave(list, referencing, esi, neverAsked, notAskedSameName).outcome,
            Outcome::Added);
  // The same folder spelt another way is still the same folder.
  const fs::path spelt = esi / "." / "refs.xml";
  EXPECT_EQ(Add_EtherCAT_Slave(list, spelt, esi, neverAsked, notAskedSameName).outcome,
            Outcome::Added);
  EXPECT_EQ(list.size(), 2u);
}

TEST(EtherCatEditorOpsTest, DeviceChoice) {
  test::TempFolder project;
  const fs::path esi = project / "ESI_Files";
  const fs::path threeDevices = fs::path(QUILLON_FIXTURES_DIR) / "esi" / "three_devices.xml";
  std::vector<TESI_File> list;
  std::vector<std::string> shown;
  // Records each offered row and picks row 1. The ProductCode is shown as written in the file, so
  // the third device reads "3".
  const auto chooseSecond = [&](const std::vector<TDeviceChoiceRow>& rows) {
    for (const TDeviceChoiceRow& row : rows)
      shown.push_back(row.DeviceName + " " + row.ProductCode);
    return 1;
  };
  const AddSlaveResult chosen =
      Add_EtherCAT_Slave(list, threeDevices, esi, chooseSecond, notAskedSameName);
  ASSERT_TRUE(chosen.added());
  EXPECT_EQ(shown, (std::vector<std::string>{"First device #x00001234", "Second device #x0000abcd",
                                             "Third device 3"}));
  // DeviceIndex follows the row the chooser returned.
  EXPECT_EQ(list[0].DeviceIndex, 1);
  EXPECT_EQ(list[0].PD_In_List.size(), 1u);

  // -1 and 3 lie outside rows 0 to 2, so each add ends as Ignored.
  for (int answer : {-1, 3}) {
    const AddSlaveResult none = Add_EtherCAT_Slave(
        list, threeDevices, esi, [answer](const std::vector<TDeviceChoiceRow>&) { return answer; },
        notAskedSameName);
    EXPECT_EQ(none.outcome, Outcome::Ignored) << answer;
  }
  // Without a chooser, a file with several devices adds nothing.
  EXPECT_EQ(Add_EtherCAT_Slave(list, threeDevices, esi, nullptr, notAskedSameName).outcome,
            Outcome::Ignored);
  // The same file and device may be added again.
  EXPECT_TRUE(Add_EtherCAT_Slave(list, threeDevices, esi, chooseSecond, notAskedSameName).added());
  EXPECT_EQ(list.size(), 2u);
}

TEST(EtherCatEditorOpsTest, AFileOfTheSameNameWithOtherContentIsAskedAbout) {
  test::TempFolder project;
  test::TempFolder first;
  test::TempFolder second;
  const fs::path esi = project / "ESI_Files";
  std::vector<TESI_File> list;
  const fs::path a = first.write("device.xml", esiNamed("First"));
  // The source is made read-only, to show that the copy still gets owner write permission.
  fs::permissions(a, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ASSERT_TRUE(Add_EtherCAT_Slave(list, a, esi, neverAsked, notAskedSameName).added());
  // The copy belongs to the project: writable whatever the source's permissions.
  EXPECT_NE(fs::status(esi / "device.xml").permissions() & fs::perms::owner_write, fs::perms::none);
  // The identical file again: no question.
  ASSERT_TRUE(Add_EtherCAT_Slave(list, a, esi, neverAsked, notAskedSameName).added());

  const fs::path b = second.write("device.xml", esiNamed("Second"));
  const auto before = contentsBelow(esi);
  std::vector<std::pair<std::string, int>> asked;
  // answer(choice) builds a same-name callback that records the file name and the number of slaves
  // using it, then returns choice.
  const auto answer = [&](SameNameChoice choice) {
    return [&asked, choice](const std::string& name, int users) {
      asked.emplace_back(name, users);
      return choice;
    };
  };
  // Cancel: nothing added, nothing copied.
  const AddSlaveResult cancelled =
      Add_EtherCAT_Slave(list, b, esi, neverAsked, answer(SameNameChoice::Cancel));
  EXPECT_EQ(cancelled.outcome, Outcome::Ignored);
  // sameNameRefused tells this outcome apart from the other Ignored cases.
  EXPECT_TRUE(cancelled.sameNameRefused);
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(contentsBelow(esi), before);
  // Use the existing file: the slave comes from the copy already in the project.
  ASSERT_TRUE(
      Add_EtherCAT_Slave(list, b, esi, neverAsked, answer(SameNameChoice::UseExisting)).added());
  // UseExisting reads the device from the project's copy, which still names "First".
  EXPECT_EQ(list[2].Device()->Name, "First");
  EXPECT_EQ(contentsBelow(esi), before);
  // Replace: every slave of that file is read from the new one at the next opening.
  ASSERT_TRUE(
      Add_EtherCAT_Slave(list, b, esi, neverAsked, answer(SameNameChoice::Replace)).added());
  EXPECT_EQ(list[3].Device()->Name, "Second");
  // The count is 2 for the first two questions: the cancelled add added nothing, and the
  // UseExisting add was asked before its slave joined the list. By the Replace question there are
  // 3.
  EXPECT_EQ(asked, (std::vector<std::pair<std::string, int>>{
                       {"device.xml", 2}, {"device.xml", 2}, {"device.xml", 3}}));
  ASSERT_TRUE(Save_Configuration(project / "EtherCAT_Master.xml", list));
  const std::vector<TESI_File> loaded = Load_Configuration(project / "EtherCAT_Master.xml", esi);
  ASSERT_EQ(loaded.size(), 4u);
  // After Replace, the first slave, added from the first file, also loads as "Second", because all
  // slaves of that name share the one copy.
  EXPECT_EQ(loaded[0].Device()->Name, "Second");
}

TEST(EtherCatEditorOpsTest, AModuleFileOfTheSameNameIsAskedAboutWithTheSlavesUsingIt) {
  test::TempFolder project;
  test::TempFolder source;
  const fs::path esi = project / "ESI_Files";
  // The project starts as a copy of the demo ESI_Files, loaded through the demo's configuration.
  fs::copy(kDemoEsi, esi, fs::copy_options::recursive);
  std::vector<TESI_File> list = Load_Configuration(kDemoEsi / ".." / "EtherCAT_Master.xml", esi);
  ASSERT_EQ(list.size(), 3u);
  // Another coupler file whose module file has the demo's name and another content.
  const std::string module = "Norvane NV-BC Modules/NV-BC-Modules.xml";
  source.write("Other coupler.xml", contentsBelow(esi)[1].second);
  std::ifstream in(kDemoEsi / module, std::ios::binary);
  // A trailing XML comment makes the module file's content differ from the project's copy.
  source.write(module, std::string(std::istreambuf_iterator<char>(in), {}) + "<!-- other -->");
  ASSERT_EQ(contentsBelow(esi)[1].first, "Norvane NV-BC.xml");
  const auto before = contentsBelow(esi);
  std::vector<std::pair<std::string, int>> asked;
  const AddSlaveResult result = Add_EtherCAT_Slave(
      list, source / "Other coupler.xml", esi, neverAsked, [&](const std::string& name, int users) {
        asked.emplace_back(name, users);
        return SameNameChoice::UseExisting;
      });
  ASSERT_TRUE(result.added()) << result.detail;
  // The coupler of the line reads that module file.
  EXPECT_EQ(asked, (std::vector<std::pair<std::string, int>>{{"NV-BC-Modules.xml", 1}}));
  // Only the file the project lacked was copied; its module file stayed the project's.
  auto expected = before;
  // Expected: the project's files unchanged, plus the new coupler file with the demo coupler's
  // content.
  expected.emplace_back("Other coupler.xml", before[1].second);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(contentsBelow(esi), expected);
}

TEST(EtherCatEditorOpsTest, AnAddThatEndsWithoutASlaveLeavesEsiFilesAsItWas) {
  test::TempFolder project;
  test::TempFolder source;
  const fs::path esi = project / "ESI_Files";
  project.write("ESI_Files/device.xml", esiNamed("Old"));
  project.write("ESI_Files/Modules/mod.xml", "<EtherCATModule>old</EtherCATModule>");
  source.write("Modules/mod.xml", "<EtherCATModule>new</EtherCATModule>");
  source.write("Extra/extra.xml", "<EtherCATModule/>");
  const auto before = contentsBelow(esi);
  // Replaced files that decode to no device, and new files in a new folder: all undone.
  const std::string noDevice =
      "<EtherCATInfo><InfoReference>Modules\\mod.xml</InfoReference><InfoReference>"
      "Extra\\extra.xml</InfoReference><Descriptions><Devices/></Descriptions></EtherCATInfo>";
  std::vector<TESI_File> list;
  int asked = 0;
  // Answers Replace to every same-name question and counts the questions.
  const auto replace = [&](const std::string&, int) {
    ++asked;
    return SameNameChoice::Replace;
  };
  EXPECT_EQ(Add_EtherCAT_Slave(list, source.write("device.xml", noDevice), esi, neverAsked, replace)
                .outcome,
            Outcome::Ignored);
  EXPECT_EQ(asked, 1);
  // A device file whose choice is cancelled: the same.
  const fs::path threeDevices = fs::path(QUILLON_FIXTURES_DIR) / "esi" / "three_devices.xml";
  EXPECT_EQ(Add_EtherCAT_Slave(
                list, threeDevices, esi, [](const std::vector<TDeviceChoiceRow>&) { return -1; },
                notAskedSameName)
                .outcome,
            Outcome::Ignored);
  EXPECT_TRUE(list.empty());
  // Even though Replace was answered, the files match the snapshot: the replaced device file and
  // module file were restored.
  EXPECT_EQ(contentsBelow(esi), before);
  // The Extra folder, created only for extra.xml, is removed too.
  EXPECT_FALSE(fs::exists(esi / "Extra"));
}

TEST(EtherCatEditorOpsTest, RemoveAndMove) {
  const auto names = [](const std::vector<TESI_File>& list) {
    std::string text;
    for (const TESI_File& slave : list)
      text += slave.Mnemonic;
    return text;
  };
  // Three default slaves told apart by Mnemonic; names joins them, so "acb" describes the order.
  std::vector<TESI_File> list(3);
  list[0].Mnemonic = "a";
  list[1].Mnemonic = "b";
  list[2].Mnemonic = "c";
  struct Step {
    const char* op;
    int index;
    bool done;
    const char* after;
  };
  // Each step gives the operation, the index, the expected return and the order afterwards.
  // Indexes out of range, and moves past either end, return false and leave the list unchanged. Up
  // on 2 swaps it with 1, and down on 0 swaps it with 1.
  const std::vector<Step> steps = {
      {"up", 0, false, "abc"},   {"up", 3, false, "abc"},     {"up", -1, false, "abc"},
      {"up", 2, true, "acb"},    {"down", 2, false, "acb"},   {"down", -1, false, "acb"},
      {"down", 0, true, "cab"},  {"remove", 3, false, "cab"}, {"remove", -1, false, "cab"},
      {"remove", 1, true, "cb"}, {"remove", 1, true, "c"},    {"down", 0, false, "c"},
      {"up", 0, false, "c"},     {"remove", 0, true, ""},
  };
  for (const Step& s : steps) {
    const std::string op = s.op;
    // The operation is picked by name; anything other than up or down removes.
    const bool done = op == "up"     ? EtherCAT_Slave_Move_Up(list, s.index)
                      : op == "down" ? EtherCAT_Slave_Move_Down(list, s.index)
                                     : Remove_EtherCAT_Slave(list, s.index);
    EXPECT_EQ(done, s.done) << s.op << " " << s.index;
    EXPECT_EQ(names(list), s.after) << s.op << " " << s.index;
  }
}

}  // namespace
}  // namespace quillon
