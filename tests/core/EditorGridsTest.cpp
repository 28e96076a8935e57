// What the EtherCAT master editor's grids show of a slave.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EsiTestSupport.h"
#include "core/ethercat/EditorGrids.h"

namespace quillon {
namespace {

using test::preparedFixture;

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
  EXPECT_EQ(static_cast<int>(input.size()), slave.GetPDInputEntryNum(true));
  std::vector<std::string> names;
  for (const ProcessDataRow& row : input) {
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
  EXPECT_EQ(slave.PD_In_Slot_List[1].Entry_List[0].Position, "12");

  // Rows taken before the lists were rebuilt are recognised as stale.
  EXPECT_TRUE(processDataRowValid(slave, true, input[3]));
  slave.PD_In_Slot_List.pop_back();
  EXPECT_FALSE(processDataRowValid(slave, true, input[3]));
  EXPECT_TRUE(processDataRowValid(slave, true, input[2]));

  const std::vector<ProcessDataRow> output = processDataRows(slave, false);
  ASSERT_EQ(output.size(), 2u);
  EXPECT_TRUE(output[0].slot);
  EXPECT_TRUE(processDataRows(TESI_File{}, true).empty());
}

}  // namespace
}  // namespace quillon
