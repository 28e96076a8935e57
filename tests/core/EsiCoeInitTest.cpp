// CoE objects flattened from the dictionary, and the init command list.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EsiTestSupport.h"

namespace quillon {
namespace {

using test::preparedFixture;
using Texts = std::vector<std::string>;

std::string describe(const TCOE_Object& o) {
  return o.Index_ + "|" + o.SubIndex + "|" + o.Name + "|" + o.Type_ + "|" + o.BitLength + "|" +
         o.BitOffset + "|" + o.Access;
}

Texts initCommands(const TESI_File& slave) {
  Texts out;
  for (const TInitCmdDef& cmd : slave.Init_Command_List)
    out.push_back(cmd.Index_ + "|" + cmd.SubIndex + "|" + cmd.Data);
  return out;
}

TEST(EsiCoeInitTest, DictionaryFlattensToOneItemPerValue) {
  const TESI_File slave = preparedFixture("process_data.xml");
  Texts items;
  for (const TCOE_Object& o : slave.COE_Objects_List)
    items.push_back(describe(o));
  EXPECT_EQ(items, (Texts{
                       "#x6000|0|Inputs only|UINT|16|0|ro", "#x6010|0|Both ways|UINT|16|0|rw",
                       "#x6020|0|Not mappable|UINT|16|0|rw",
                       // A record: its members, none for the record; a member without
                       // flags or without Access in them has no access.
                       "#x1018|0|SubIndex 000|USINT|8|0|", "#x1018|1|Vendor ID|UINT|16|16|ro",
                       "#x1018|2|Product code|UINT|16|32|",
                       // An array: one item per element, all with the object's name.
                       "#x6030|1|Array|UINT|16|0|ro", "#x6030|2|Array|UINT|16|16|ro",
                       "#x6030|3|Array|UINT|16|32|ro", "#x6030|4|Array|UINT|16|48|ro",
                       // An enumeration: its base type.
                       "#x6040|0|Mode|USINT|8|0|rw", "#x6050|0|Counter|UDINT|32|0|ro",
                       // NOPE (unknown type) and the array without base type: nothing.
                   }));
  for (const TCOE_Object& o : slave.COE_Objects_List) {
    EXPECT_FALSE(o.Enable);
    EXPECT_EQ(o.PositionRead, "");
    EXPECT_FALSE(o.OnTimerWrite);
  }
}

TEST(EsiCoeInitTest, UserFieldsAreKeptPerItem) {
  TESI_File slave = preparedFixture("process_data.xml");
  TCOE_ObjectList& list = slave.COE_Objects_List;
  TCOE_Object object = list[7];
  object.Enable = true;
  object.PositionRead = "12";
  object.BitAddressWrite = "8";
  object.OnCMDWrite = true;
  object.TimeWrite = "100";
  object.Mnemonic = "speed";
  object.Name = "ignored";  // ESI texts are not the user's to change
  list.Set(7, object);
  const TCOE_Object back = list[7];
  EXPECT_TRUE(back.Enable);
  EXPECT_TRUE(list.Enabled(7));
  EXPECT_FALSE(list.Enabled(6));
  EXPECT_EQ(back.PositionRead, "12");
  EXPECT_EQ(back.BitAddressWrite, "8");
  EXPECT_TRUE(back.OnCMDWrite);
  EXPECT_EQ(back.TimeWrite, "100");
  EXPECT_EQ(back.Mnemonic, "speed");
  EXPECT_EQ(back.Name, "Array");
  EXPECT_EQ(back.SubIndex, "2");
  EXPECT_EQ(list[8].PositionRead, "");
  list.Set(7, TCOE_Object());
  EXPECT_FALSE(list[7].Enable);
  list.Set(99, object);  // beyond the list: nothing
  EXPECT_EQ(list.size(), 12u);
}

TEST(EsiCoeInitTest, ExpandingOneValueOnItsOwn) {
  TESI_File slave = preparedFixture("process_data.xml");
  const TProfile& profile = slave.Device()->Profile_List[0];
  const std::size_t before = slave.COE_Objects_List.size();
  slave.Prepare_COE_Objects_DataType(profile, *profile.Dictionary.GetDataType("UDINT"), "#x2000",
                                     "", "Alone", "64", "8", "wo");
  slave.Prepare_COE_Objects_DataType(profile, *profile.Dictionary.GetDataType("DT_ARR"), "#x2001",
                                     "0", "Elements", "", "100", "ro");
  ASSERT_EQ(slave.COE_Objects_List.size(), before + 5);
  EXPECT_EQ(describe(slave.COE_Objects_List[before]), "#x2000|0|Alone|UDINT|32|8|wo");
  EXPECT_EQ(describe(slave.COE_Objects_List[before + 4]), "#x2001|4|Elements|UINT|16|148|ro");
}

TEST(EsiCoeInitTest, DeviceInitCommandsAreWrittenInTheHexForm) {
  const TESI_File slave = preparedFixture("process_data.xml");
  EXPECT_EQ(initCommands(slave), (Texts{"0x1C12|0|0000", "0x1000|#x01|0a0B", "0x0000|2|ff"}));
}

TEST(EsiCoeInitTest, ModuleInitCommandsComeFirstWithTheirMultiplier) {
  // Three instances of a module with one command, device increment #x10.
  EXPECT_EQ(initCommands(preparedFixture("modular.xml", 0)),
            (Texts{"0x8000|1|0100", "0x8010|1|0100", "0x8020|1|0100", "0x1C12|0|00"}));
  // Both increments: 16 + 256 per command.
  EXPECT_EQ(initCommands(preparedFixture("modular.xml", 2)),
            (Texts{"0x8000|1|0100", "0x8110|1|0100"}));
  // The multiplier counts commands: two commands in two instances give 0, 1, 2, 3.
  EXPECT_EQ(initCommands(preparedFixture("modular.xml", 3)),
            (Texts{"0x8000|1|01", "0x8011|1|02", "0x8020|1|01", "0x8031|1|02", "0x1C13|0|00"}));
}

TEST(EsiCoeInitTest, EmptyingAnInstanceDropsItsCommandsAndRenumbers) {
  TESI_File slave = preparedFixture("modular.xml", 0);
  slave.Slots_List[0].Select_Module[0].ModuleIdent.clear();
  slave.Prepare_Init_Command();
  EXPECT_EQ(initCommands(slave), (Texts{"0x8000|1|0100", "0x8010|1|0100", "0x1C12|0|00"}));
  EXPECT_TRUE(slave.Clear_Init_Command());
  EXPECT_TRUE(slave.Init_Command_List.empty());
}

TEST(EsiCoeInitTest, DeviceWithoutDictionaryOrCoEHasNeither) {
  const TESI_File slave = preparedFixture("three_devices.xml", 1);
  EXPECT_TRUE(slave.COE_Objects_List.empty());
  EXPECT_TRUE(slave.Init_Command_List.empty());
  EXPECT_TRUE(slave.List_In_Elemnts_PDO.empty());
}

}  // namespace
}  // namespace quillon
