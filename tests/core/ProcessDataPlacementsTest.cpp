// Placements carried across a rebuild of a process data list.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ethercat/ConfigurationDocument.h"
#include "core/ethercat/PdoMapping.h"
#include "core/ethercat/ProcessDataPlacements.h"

namespace quillon {
namespace {

TPD_Entry_Def entry(const std::string& index, const std::string& sub, const std::string& position) {
  TPD_Entry_Def e;
  e.OrigIndex = index;
  e.Index = index;
  e.SubIndex = sub;
  e.Position = position;
  e.StartBit = position.empty() ? "" : "1";
  e.Mnemonic = position.empty() ? "" : "m" + position;
  return e;
}

TPD_Def object(const std::string& index, std::vector<TPD_Entry_Def> entries, int slot = -1,
               int instance = -1) {
  TPD_Def o;
  o.Is_Slot = slot >= 0;
  o.Slot_No = slot;
  o.Slot_InstanceNo = instance;
  o.OrigIndex = index;
  o.Index = index;
  o.Entry_List = std::move(entries);
  return o;
}

std::vector<std::string> positions(const std::vector<TPD_Def>& list) {
  std::vector<std::string> out;
  for (const TPD_Def& o : list)
    for (const TPD_Entry_Def& e : o.Entry_List)
      out.push_back(e.Position + "/" + e.StartBit + "/" + e.Mnemonic);
  return out;
}

TEST(ProcessDataPlacements, SameEntriesKeepTheirPlacesNewOnesStartEmpty) {
  const std::vector<TPD_Def> before = {
      object("#x1A00", {entry("#x6000", "1", "4"), entry("#x6000", "2", "5"), entry("0", "", "6"),
                        entry("0", "", "7")}),
      object("#x1A01", {entry("#x6010", "1", "8")}),
      object("#x1A10", {entry("#x6020", "1", "9")}, 0, 1),
  };
  // Rebuilt: sub-index 2 left out, one of the two gaps gone, a new entry appended, the second
  // PDO dropped and a third one added, and the slot object of another instance.
  std::vector<TPD_Def> after = {
      object("#x1A00", {entry("#x6000", "1", ""), entry("0", "", ""), entry("#x6030", "1", "")}),
      object("#x1A02", {entry("#x6010", "1", "")}),
      object("#x1A10", {entry("#x6020", "1", "")}, 0, 0),
  };
  keepPlacements(before, after);
  EXPECT_EQ(positions(after), (std::vector<std::string>{"4/1/m4", "6/1/m6", "//", "//", "//"}));
}

TEST(ProcessDataPlacements, SwappingTheDemoDrivesOutputsKeepsItsInputs) {
  const std::filesystem::path demo =
      std::filesystem::path(QUILLON_FIXTURES_DIR) / ".." / ".." / "examples" / "DemoLine";
  std::vector<TESI_File> line =
      Load_Configuration(demo / "EtherCAT_Master.xml", demo / "ESI_Files");
  ASSERT_EQ(line.size(), 3u);
  TESI_File& drive = line[2];
  const std::vector<std::string> inputs = positions(drive.PD_In_List);
  ASSERT_FALSE(inputs.empty());
  ASSERT_NE(inputs.front(), "//");
  // PDO 0 is the drive's input PDO; 1 and 2 are its two output PDOs, which exclude each other.
  Begin_PDO_Mapping(drive);
  ASSERT_EQ(ACG_PDO_MapCheckBoxChange(drive, 1, false), 0);
  ASSERT_EQ(ACG_PDO_MapCheckBoxChange(drive, 2, true), 0);
  ASSERT_TRUE(Apply_PDO_Mapping(drive));
  EXPECT_EQ(positions(drive.PD_In_List), inputs);
}

}  // namespace
}  // namespace quillon
