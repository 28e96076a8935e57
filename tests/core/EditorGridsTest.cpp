// What the EtherCAT master editor's grids show of a slave.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EsiTestSupport.h"
#include "core/ethercat/EditorGrids.h"

namespace quillon {
namespace {

using test::preparedFixture;

// Product code and revision keep the file's own hex notation; a default TESI_File gives empty
// texts.
TEST(EditorGrids, DeviceRowShowsTheTextsAsTheFileWritesThem) {
  const TESI_File slave = preparedFixture("slot_editor.xml");
  const DeviceGridRow row = deviceGridRow(slave);
  EXPECT_EQ(row.DeviceName, "Slot editor device");
  EXPECT_EQ(row.VendorName, "Example Vendor");
  EXPECT_EQ(row.ProductCode, "#x200");
  EXPECT_EQ(row.RevisionNo, "#x1");
  const DeviceGridRow none = deviceGridRow(TESI_File{});
  EXPECT_EQ(none.DeviceName, "");
  EXPECT_EQ(none.VendorName, "");
}

TEST(EditorGrids, ProcessDataRowsRunFromFixedIntoSlotObjects) {
  TESI_File slave = preparedFixture("slot_editor.xml");
  const std::vector<ProcessDataRow> input = processDataRows(slave, true);
  ASSERT_EQ(input.size(), 4u);
  // The row count matches the input entry count that includes slot objects.
  EXPECT_EQ(static_cast<int>(input.size()), slave.GetPDInputEntryNum(true));
  std::vector<std::string> names;
  for (const ProcessDataRow& row : input) {
    // Each row is resolved back into its object and entry in the slave to build the displayed
    // name.
    const TPD_Def& object = processDataObject(slave, true, row);
    names.push_back(processDataName(slave, object, processDataEntry(slave, true, row)) +
                    (row.slot ? " (slot)" : ""));
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{
                "Slot editor device_Status_Word", "Slot editor device_Status_Byte",
                "Slot editor device_In_Value (slot)", "Slot editor device_In_Value (slot)"}));
  // A row reaches the slave's own entry.
  processDataEntry(slave, true, input[3]).Position = "12";
  // processDataEntry returns a reference into the slave, so the write through input[3] lands in
  // the first entry of the second input slot object.
  EXPECT_EQ(slave.PD_In_Slot_List[1].Entry_List[0].Position, "12");

  // Rows taken before the lists were rebuilt are recognised as stale.
  EXPECT_TRUE(processDataRowValid(slave, true, input[3]));
  slave.PD_In_Slot_List.pop_back();
  // Once the last slot object is removed, input[3] points past the list and is reported stale,
  // while input[2], in the remaining slot object, stays valid.
  EXPECT_FALSE(processDataRowValid(slave, true, input[3]));
  EXPECT_TRUE(processDataRowValid(slave, true, input[2]));

  const std::vector<ProcessDataRow> output = processDataRows(slave, false);
  ASSERT_EQ(output.size(), 2u);
  EXPECT_TRUE(output[0].slot);
  EXPECT_TRUE(processDataRows(TESI_File{}, true).empty());
}

TEST(EditorGrids, ReadableTextsOfAnEntry) {
  TESI_File slave;
  slave.Slots_List.resize(2);
  slave.Slots_List[1].Select_Module.resize(2);
  slave.Slots_List[1].Select_Module[0].Name = "AI 2Ch";
  TPD_Def object;
  object.Name = "Inputs";
  TPD_Entry_Def entry;
  entry.Name = "Value";
  entry.Index = "#x6000";
  entry.SubIndex = "1";
  EXPECT_EQ(processDataShortName(object, entry), "Inputs_Value");
  EXPECT_EQ(processDataIndexSub(entry), "#x6000:1");
  EXPECT_EQ(processDataSlotText(slave, object), "");  // the device's own object
  object.Is_Slot = true;
  object.Slot_No = 1;
  object.Slot_InstanceNo = 0;
  // Slot and instance are shown counted from one, so slot 1 and instance 0 give 2.1, followed by
  // the chosen module's name.
  EXPECT_EQ(processDataSlotText(slave, object), "2.1: AI 2Ch");
  object.Slot_InstanceNo = 1;  // an empty instance has no module name
  EXPECT_EQ(processDataSlotText(slave, object), "2.2");
  object.Slot_No = 7;  // out of the list: the numbers only
  // Slot 7 lies past the two-slot list, so only the numbers 8.2 are shown.
  EXPECT_EQ(processDataSlotText(slave, object), "8.2");

  const struct {
    const char* index;
    bool padding;
  } cases[] = {{"0", true}, {"#x0", true}, {"#x0000", true}, {"#x6000", false}, {"", false}};
  for (const auto& c : cases) {
    entry.Index = c.index;
    EXPECT_EQ(isPaddingEntry(entry), c.padding) << c.index;
  }
  entry.Index = "";
  // An empty index gives no index text at all.
  EXPECT_EQ(processDataIndexSub(entry), "");
}

}  // namespace
}  // namespace quillon
