// Keeping the slot process data in step when modules are placed or removed.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EsiTestSupport.h"

namespace quillon {
namespace {

using test::preparedFixture;
using Texts = std::vector<std::string>;

// "index slot/instance first-entry-index" of each object.
Texts describe(const std::vector<TPD_Def>& list) {
  Texts out;
  for (const TPD_Def& def : list) {
    out.push_back(def.Index + " " + std::to_string(def.Slot_No) + "/" +
                  std::to_string(def.Slot_InstanceNo) + " " +
                  (def.Entry_List.empty() ? "-" : def.Entry_List[0].Index));
  }
  return out;
}

// The calling order of the slot editor for one changed instance.
void place(TESI_File& slave, int slot, int instance, const std::string& ident) {
  slave.Delete_PD_Slot(slot, instance);
  if (!ident.empty()) slave.Add_PD_Slot(slot, instance, ident);
  TModuleForSlot& target = slave.Slots_List[slot].Select_Module[instance];
  target.ModuleIdent = ident;
}

TEST(EsiSlotProcessDataTest, PlacingInTheMiddleInsertsAndRenumbers) {
  // Slots A, B, C of one instance each; A and C hold a module, B is empty.
  TESI_File slave = preparedFixture("modular.xml", 4);
  slave.PD_In_Slot_List[1].Entry_List[0].Position = "7";  // C's placement survives
  EXPECT_EQ(describe(slave.PD_In_Slot_List), (Texts{"0x1A00 0/0 0x6000", "0x1A01 2/0 0x6010"}));

  int in = 0;
  int out = 0;
  slave.GetStartIndexSlotPD(1, 0, in, out);
  EXPECT_EQ(in, 1);
  EXPECT_EQ(out, 1);
  place(slave, 1, 0, "#x00000001");
  // Inserted unshifted, between A and C.
  EXPECT_EQ(describe(slave.PD_In_Slot_List),
            (Texts{"0x1A00 0/0 0x6000", "0x1A00 1/0 0x6000", "0x1A01 2/0 0x6010"}));
  slave.CalcNewIndex();
  EXPECT_EQ(describe(slave.PD_In_Slot_List),
            (Texts{"0x1A00 0/0 0x6000", "0x1A01 1/0 0x6010", "0x1A02 2/0 0x6020"}));
  EXPECT_EQ(describe(slave.PD_Out_Slot_List),
            (Texts{"0x1600 0/0 0x7000", "0x1601 1/0 0x7010", "0x1602 2/0 0x7020"}));
  EXPECT_EQ(slave.PD_In_Slot_List[2].Entry_List[0].Position, "7");
  EXPECT_EQ(slave.PD_In_Slot_List[1].Entry_List[0].Position, "");

  // Emptying the first instance: the objects behind move down.
  place(slave, 0, 0, "");
  slave.CalcNewIndex();
  EXPECT_EQ(describe(slave.PD_In_Slot_List), (Texts{"0x1A00 1/0 0x6000", "0x1A01 2/0 0x6010"}));

  // The last instance of the last slot: appended at the end.
  slave.Delete_PD_Slot(2, 0);
  slave.GetStartIndexSlotPD(2, 0, in, out);
  EXPECT_EQ(in, -1);
  EXPECT_EQ(out, -1);
  slave.Add_PD_Slot(2, 0, "#x00000002");
  slave.CalcNewIndex();
  EXPECT_EQ(describe(slave.PD_In_Slot_List),
            (Texts{"0x1A00 1/0 0x6000", "0x1A01 2/0 0x6010", "0x1A03 2/0 0x6021"}));
  EXPECT_EQ(describe(slave.PD_Out_Slot_List), (Texts{"0x1600 1/0 0x7000"}));

  // An unknown module adds nothing.
  EXPECT_FALSE(slave.Add_PD_Slot(0, 0, "#x00000001 "));
  EXPECT_EQ(slave.PD_In_Slot_List.size(), 3u);
  EXPECT_TRUE(slave.Delete_PD_Slot(5, 5));
}

TEST(EsiSlotProcessDataTest, CalcNewIndexGivesThePreparedIndexes) {
  for (int device : {0, 1, 2, 3, 4}) {
    const TESI_File prepared = preparedFixture("modular.xml", device);
    TESI_File recomputed = prepared;
    for (TPD_Def& def : recomputed.PD_In_Slot_List)
      def.Index = "stale";
    for (TPD_Def& def : recomputed.PD_Out_Slot_List)
      for (TPD_Entry_Def& e : def.Entry_List)
        e.Index = "stale";
    recomputed.CalcNewIndex();
    EXPECT_EQ(describe(recomputed.PD_In_Slot_List), describe(prepared.PD_In_Slot_List)) << device;
    EXPECT_EQ(describe(recomputed.PD_Out_Slot_List), describe(prepared.PD_Out_Slot_List)) << device;
  }
}

TEST(EsiSlotProcessDataTest, SlotAndDeviceIncrementsTogetherShiftByTwo) {
  TESI_File slave = preparedFixture("modular.xml", 2);
  place(slave, 0, 0, "");
  place(slave, 0, 0, "#x00000001");
  slave.CalcNewIndex();
  EXPECT_EQ(describe(slave.PD_In_Slot_List), (Texts{"0x1A00 0/0 0x6000", "0x1A02 0/1 0x6110"}));
}

}  // namespace
}  // namespace quillon
