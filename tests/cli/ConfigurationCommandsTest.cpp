#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../core/TempFolder.h"
#include "CliRunner.h"
#include "core/ethercat/ConfigurationDocument.h"
#include "core/ethercat/ExchangePlacement.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using test::quoted;
using test::runCli;

const fs::path kCorpus = fs::path(QUILLON_TESTDATA_DIR) / "esi";
using test::kDemo;

// Gives every process data entry of every slave a place of its own in the exchange array, and
// every slave a node address, so that the configuration check passes without warnings.
void placeEverything(std::vector<TESI_File>& list) {
  for (std::size_t i = 0; i < list.size(); ++i)
    list[i].NodeAddress = std::to_string(1001 + i);
  ASSERT_TRUE(placeExchangeData(list).fits);
}

nlohmann::json dumpJson(const fs::path& project) {
  const test::CliResult dumped = runCli("dump-image --json " + quoted(project.string()));
  EXPECT_EQ(dumped.exitCode, 0) << dumped.out;
  return nlohmann::json::parse(dumped.out);
}

TEST(ConfigurationCommands, CorpusFilesFromAddToDeviceImages) {
  test::TempFolder project;
  const std::string dir = quoted(project.path().string());
  struct Add {
    const char* file;
    int device;
    const char* name;
  };
  const std::vector<Add> adds = {
      {"Beckhoff EL1xxx.xml", 2, "EL1002 2Ch. Dig. Input 24V, 3ms"},
      {"Beckhoff EL2xxx.xml", 5, "EL2004 4Ch. Dig. Output 24V, 0.5A"},
      {"Beckhoff BKxxxx MDP.xml", 0, "BK1120 EtherCAT Fieldbus coupler (MDP)"},
      {"SOMANET_CiA_402.xml", 0, "SOMANET CiA402 Drive"},
  };
  for (std::size_t i = 0; i < adds.size(); ++i) {
    const test::CliResult added =
        runCli("add-slave " + dir + " " + quoted((kCorpus / adds[i].file).string()) + " --device " +
               std::to_string(adds[i].device));
    ASSERT_EQ(added.exitCode, 0) << adds[i].file;
    EXPECT_EQ(added.out, "added slave " + std::to_string(i + 1) + ": " + adds[i].name +
                             "\nslaves: " + std::to_string(i + 1) + "\n");
  }
  // The coupler's module file lies in a sub-folder beside it, and so in ESI_Files.
  EXPECT_TRUE(fs::is_regular_file(project / "ESI_Files/Beckhoff BKxxxx MDP/BKxxxxModules.xml"));

  // A new slave has no node address: the check refuses the configuration.
  const test::CliResult refused = runCli("check " + dir);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.out,
            "Node Address Error!!! EtherCAT Master Devices List Row 1, the Node Address must be "
            "between 0 and 65535\n");

  // Place a module from the module file in the coupler's first slot, then let resave derive
  // its process data from ESI_Files.
  const fs::path document = project / "EtherCAT_Master.xml";
  const fs::path esi = project / "ESI_Files";
  std::vector<TESI_File> list = Load_Configuration(document, esi);
  ASSERT_EQ(list.size(), 4u);
  TModuleForSlot& instance = list[2].Slots_List.at(0).Select_Module.at(0);
  instance.ModuleIdent = "#x0000270f";
  instance.ModuleClass = "kl_custom";
  instance.Name = "KLWORD (1 In- and 1 Output Word)";
  ASSERT_TRUE(Save_Configuration(document, list));
  EXPECT_EQ(runCli("resave " + dir).out, "slaves: 4\n");
  list = Load_Configuration(document, esi);
  ASSERT_EQ(list.size(), 4u);
  ASSERT_EQ(list[2].PD_In_Slot_List.size(), 1u);
  ASSERT_EQ(list[2].PD_Out_Slot_List.size(), 1u);

  placeEverything(list);
  ASSERT_TRUE(Save_Configuration(document, list));
  const std::string placed = test::readFile(document);
  EXPECT_EQ(runCli("resave " + dir).exitCode, 0);
  EXPECT_EQ(test::readFile(document), placed);  // nothing lost, nothing changed
  const test::CliResult checked = runCli("check " + dir);
  EXPECT_EQ(checked.exitCode, 0);
  EXPECT_EQ(checked.out, "OK\n");

  const test::CliResult built = runCli("build-images " + dir);
  ASSERT_EQ(built.exitCode, 0) << built.out;
  EXPECT_EQ(built.out.substr(0, 10), "slaves: 4\n");
  const nlohmann::json listing = dumpJson(project.path());
  EXPECT_TRUE(listing["problems"].empty()) << listing["problems"].dump();
  const auto& slaves = listing["bank2"]["slaves"];
  ASSERT_EQ(slaves.size(), 4u);
  EXPECT_EQ(slaves[0]["node_address"], 1001);
  EXPECT_EQ(slaves[2]["process_data_in"].back()["is_slot"], 1);
  EXPECT_EQ(slaves[2]["process_data_out"].back()["is_slot"], 1);
  EXPECT_FALSE(slaves[3]["coe"].is_null());
}

TEST(ConfigurationCommands, DemoProjectPassesTheCheckAndBuildsItsImages) {
  test::TempFolder project;
  for (const char* part : {"ESI_Files", "EtherCAT_Master.xml", "ParGen.xml"})
    fs::copy(kDemo / part, project / part, fs::copy_options::recursive);
  const std::string dir = quoted(project.path().string());
  const test::CliResult checked = runCli("check " + dir);
  EXPECT_EQ(checked.exitCode, 0);
  EXPECT_EQ(checked.out, "OK\n");
  const test::CliResult built = runCli("build-images " + dir);
  ASSERT_EQ(built.exitCode, 0) << built.out;
  EXPECT_EQ(built.out.substr(0, 10), "slaves: 3\n");
  const nlohmann::json listing = dumpJson(project.path());
  EXPECT_TRUE(listing["problems"].empty()) << listing["problems"].dump();
  ASSERT_EQ(listing["bank2"]["slaves"].size(), 3u);
  // The drive exchanges two CoE objects and sends its three init commands.
  const auto& drive = listing["bank2"]["slaves"][2]["coe"];
  EXPECT_EQ(drive["objects"].size(), 2u);
  EXPECT_EQ(drive["init_commands"].size(), 3u);
}

TEST(ConfigurationCommands, BadInput) {
  test::TempFolder project;
  const std::string dir = quoted(project.path().string());
  const std::string io = quoted((kDemo / "ESI_Files" / "Norvane NV-IO.xml").string());
  EXPECT_EQ(runCli("add-slave /nonexistent/project " + io + " 2>/dev/null").exitCode, 2);
  EXPECT_EQ(runCli("add-slave " + dir + " /nonexistent/file.xml 2>/dev/null").exitCode, 2);
  // The file has two devices: 2 is out of range, and nothing is copied.
  EXPECT_EQ(runCli("add-slave " + dir + " " + io + " --device 2 2>/dev/null").exitCode, 2);
  EXPECT_EQ(runCli("add-slave " + dir + " " + io + " --device -1 2>/dev/null").exitCode, 2);
  EXPECT_FALSE(fs::exists(project / "ESI_Files"));
  const fs::path malformed = project.write("elsewhere/bad.xml", "<EtherCATInfo><Descriptions>");
  EXPECT_EQ(runCli("add-slave " + dir + " " + quoted(malformed.string()) + " 2>/dev/null").exitCode,
            2);
  EXPECT_FALSE(fs::exists(project / "EtherCAT_Master.xml"));
  EXPECT_EQ(runCli("resave /nonexistent/project 2>/dev/null").exitCode, 2);
  EXPECT_EQ(runCli("check /nonexistent/project 2>/dev/null").exitCode, 2);
  // A project without a configuration has no slave: nothing to refuse.
  const test::CliResult empty = runCli("check " + dir);
  EXPECT_EQ(empty.exitCode, 0);
  EXPECT_EQ(empty.out, "OK\n");
}

}  // namespace
}  // namespace quillon
