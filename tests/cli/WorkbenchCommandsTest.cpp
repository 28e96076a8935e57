// place, map and io-list on a line of real ESI files, with check and build-images around them.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../core/TempFolder.h"
#include "CliRunner.h"
#include "core/ethercat/ConfigurationDocument.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using test::quoted;
using test::runCli;

const fs::path kCorpus = fs::path(QUILLON_TESTDATA_DIR) / "esi";

int countLines(const std::string& text) {
  int lines = 0;
  for (const char c : text)
    lines += c == '\n' ? 1 : 0;
  return lines;
}

// A line of EL1008, EL2008, EL3602, the BK1120 coupler with a module, and a drive with two
// CoE objects exchanged; node addresses given, nothing placed.
void buildLine(const fs::path& project) {
  const std::string dir = quoted(project.string());
  const std::vector<std::pair<const char*, int>> adds = {
      {"Beckhoff EL1xxx.xml", 14},    {"Beckhoff EL2xxx.xml", 8}, {"Beckhoff EL3xxx.xml", 0},
      {"Beckhoff BKxxxx MDP.xml", 0}, {"SOMANET_CiA_402.xml", 0},
  };
  for (const auto& [file, device] : adds) {
    ASSERT_EQ(runCli("add-slave " + dir + " " + quoted((kCorpus / file).string()) + " --device " +
                     std::to_string(device))
                  .exitCode,
              0)
        << file;
  }
  const fs::path document = project / "EtherCAT_Master.xml";
  std::vector<TESI_File> list = Load_Configuration(document, project / "ESI_Files");
  ASSERT_EQ(list.size(), 5u);
  for (std::size_t i = 0; i < list.size(); ++i)
    list[i].NodeAddress = std::to_string(i + 1);
  TModuleForSlot& instance = list[3].Slots_List.at(0).Select_Module.at(0);
  instance.ModuleIdent = "#x0000270f";
  instance.ModuleClass = "kl_custom";
  instance.Name = "KLWORD (1 In- and 1 Output Word)";
  // Two CoE objects of the drive: one read-write, one read-only.
  int enabled = 0;
  for (std::size_t i = 0; i < list[4].COE_Objects_List.size() && enabled < 2; ++i) {
    TCOE_Object object = list[4].COE_Objects_List[i];
    const bool wanted = enabled == 0 ? object.Access == "rw" : object.Access == "ro";
    if (!wanted || object.BitLength != "16") continue;
    object.Enable = true;
    object.TimeRead = object.TimeWrite = "100";
    list[4].COE_Objects_List.Set(i, object);
    ++enabled;
  }
  ASSERT_EQ(enabled, 2);
  ASSERT_TRUE(Save_Configuration(document, list));
  ASSERT_EQ(runCli("resave " + dir).exitCode, 0);  // derives the module's process data
}

TEST(WorkbenchCommands, PlaceThenCheckMapIoListAndImages) {
  test::TempFolder project;
  const std::string dir = quoted(project.path().string());
  buildLine(project.path());

  // Nothing placed yet: the check refuses, the map has data without places and no finding.
  EXPECT_EQ(runCli("check " + dir).exitCode, 1);
  const test::CliResult empty = runCli("io-list " + dir);
  EXPECT_EQ(empty.exitCode, 0);
  EXPECT_EQ(countLines(empty.out), 1) << "header only";

  const test::CliResult placed = runCli("place " + dir);
  ASSERT_EQ(placed.exitCode, 0) << placed.out;
  EXPECT_EQ(placed.out.substr(0, 8), "placed: ");
  const int count = std::stoi(placed.out.substr(8));

  const test::CliResult checked = runCli("check " + dir);
  EXPECT_EQ(checked.exitCode, 0);
  EXPECT_EQ(checked.out, "OK\n");

  const test::CliResult map = runCli("map --json " + dir);
  EXPECT_EQ(map.exitCode, 0) << map.out;
  const nlohmann::json findings = nlohmann::json::parse(map.out);
  EXPECT_TRUE(findings["conflicts"].empty());
  EXPECT_TRUE(findings["past_end"].empty());
  EXPECT_TRUE(findings["duplicate_node_addresses"].empty());
  const nlohmann::json& data = findings["data"];
  ASSERT_EQ(static_cast<int>(data.size()), count);
  // The EL1008 (no mailbox: its PDOs sit in sync manager 0) maps its eight inputs by default,
  // packed into byte 0; the EL2008's eight outputs come after every input.
  EXPECT_EQ(data[0], (nlohmann::json{{"slave", 1},
                                     {"grid", "input"},
                                     {"row", 1},
                                     {"direction", "input"},
                                     {"byte", 0},
                                     {"bit", 0},
                                     {"bit_length", 1}}));
  EXPECT_EQ(data[7]["bit"], 7);
  int coeData = 0;
  int el2008Outputs = 0;
  for (const nlohmann::json& datum : data) {
    if (datum["grid"] == "coe") ++coeData;
    if (datum["slave"] == 2 && datum["direction"] == "output") ++el2008Outputs;
  }
  EXPECT_EQ(coeData, 3) << "the read-write object once per direction";
  EXPECT_EQ(el2008Outputs, 8);

  const test::CliResult csv = runCli("io-list " + dir);
  EXPECT_EQ(csv.exitCode, 0);
  EXPECT_EQ(countLines(csv.out), count + 1);
  EXPECT_EQ(csv.out.substr(0, csv.out.find("\r\n")),
            "slave,node_address,device,slave_mnemonic,slot,direction,pdo_index,pdo_name,index,"
            "subindex,name,datatype,bit_length,byte,bit,mnemonic");
  EXPECT_NE(csv.out.find(",coe-write,,,"), std::string::npos);
  EXPECT_NE(csv.out.find(",1.1: KLWORD (1 In- and 1 Output Word),input,"), std::string::npos);
  const test::CliResult listed = runCli("io-list --json " + dir);
  const nlohmann::json rows = nlohmann::json::parse(listed.out);
  ASSERT_EQ(static_cast<int>(rows.size()), count);
  EXPECT_EQ(rows[0]["device"], "EL1008 8Ch. Dig. Input 24V, 3ms");
  EXPECT_EQ(rows[0]["byte"], "0");
  ASSERT_EQ(
      runCli("io-list --output " + quoted((project / "io.csv").string()) + " " + dir).exitCode, 0);
  EXPECT_EQ(test::readFile(project / "io.csv"), csv.out);

  // Placing again keeps everything where it is.
  const std::string document = test::readFile(project / "EtherCAT_Master.xml");
  const test::CliResult again = runCli("place " + dir);
  EXPECT_EQ(again.out.substr(0, 10), "placed: 0\n");
  EXPECT_EQ(test::readFile(project / "EtherCAT_Master.xml"), document);

  const test::CliResult built = runCli("build-images " + dir);
  EXPECT_EQ(built.exitCode, 0) << built.out;
}

TEST(WorkbenchCommands, FindingsWarningsAndBadInput) {
  test::TempFolder project;
  const std::string dir = quoted(project.path().string());
  // A project without EtherCAT_Master.xml: an empty map and an empty list.
  EXPECT_EQ(runCli("map --json " + dir).out,
            "{\n  \"data\": [],\n  \"conflicts\": [],\n  \"past_end\": [],\n"
            "  \"duplicate_node_addresses\": []\n}\n");
  EXPECT_EQ(countLines(runCli("io-list " + dir).out), 1);
  EXPECT_EQ(runCli("place " + dir).exitCode, 0);

  buildLine(project.path());
  EXPECT_EQ(runCli("place " + dir + " --inputs-from 2000").exitCode, 2);
  EXPECT_EQ(runCli("place " + dir + " --slave 6").exitCode, 2);
  EXPECT_EQ(runCli("place " + quoted((project / "none").string())).exitCode, 2);
  // The first two slaves only, both from byte 10 (inputs) and byte 10 (outputs: the two
  // slaves' data do not share a bit, and an output may read an input).
  ASSERT_EQ(runCli("place " + dir + " --slave 1 --inputs-from 10").exitCode, 0);
  ASSERT_EQ(runCli("place " + dir + " --slave 2 --outputs-from 1999").exitCode, 0);
  ASSERT_EQ(runCli("place " + dir).exitCode, 0);

  // Two slaves with one node address and two inputs in one byte: warnings after OK.
  const fs::path document = project / "EtherCAT_Master.xml";
  std::vector<TESI_File> list = Load_Configuration(document, project / "ESI_Files");
  list[1].NodeAddress = "1";
  list[2].PD_In_List.at(0).Entry_List.at(0).Position = "10";
  list[2].PD_In_List.at(0).Entry_List.at(0).StartBit = "0";
  ASSERT_TRUE(Save_Configuration(document, list));
  const test::CliResult checked = runCli("check " + dir);
  EXPECT_EQ(checked.exitCode, 0);
  EXPECT_EQ(checked.out,
            "OK\n"
            "warning: Byte 10 Bit 0 is written by Row 1 Process Data Input Row 1, Row 3 Process "
            "Data Input Row 1\n"
            "warning: Node Address 1 is used by the EtherCAT Master Devices List Rows 1, 2\n");
  const test::CliResult map = runCli("map --json " + dir);
  EXPECT_EQ(map.exitCode, 1);
  const nlohmann::json findings = nlohmann::json::parse(map.out);
  ASSERT_EQ(findings["conflicts"].size(), 1u);
  EXPECT_EQ(findings["conflicts"][0]["byte"], 10);
  EXPECT_EQ(findings["conflicts"][0]["data"].size(), 2u);
  EXPECT_EQ(findings["duplicate_node_addresses"][0],
            (nlohmann::json{{"node_address", 1}, {"slaves", {1, 2}}}));

  // The drive's first input (16 bits) at byte 1999 runs past the end: the check refuses it.
  list = Load_Configuration(document, project / "ESI_Files");
  TPD_Entry_Def& first = list[4].PD_In_List.at(0).Entry_List.at(0);
  ASSERT_EQ(first.Bit_Len, "16");
  first.Position = "1999";
  ASSERT_TRUE(Save_Configuration(document, list));
  const test::CliResult past = runCli("check " + dir);
  EXPECT_EQ(past.exitCode, 1);
  EXPECT_EQ(past.out,
            "EtherCAT Master Devices List Row 5. Process Data Input Row 1. Position Error!!! The "
            "data runs past the end of the internal array (last byte 1999)\n");
  EXPECT_EQ(runCli("map " + dir).exitCode, 1);

  // Placing everything again from the last byte does not fit, and changes nothing.
  const std::string before = test::readFile(document);
  const test::CliResult full = runCli("place --all --inputs-from 1999 " + dir);
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_NE(full.out.find("missing bytes: "), std::string::npos) << full.out;
  EXPECT_EQ(test::readFile(document), before);
}

}  // namespace
}  // namespace quillon
