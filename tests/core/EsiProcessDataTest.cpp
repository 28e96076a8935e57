// Process data lists, slot objects with their increments, and the insert catalogues.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EsiTestSupport.h"

namespace quillon {
namespace {

using test::preparedFixture;

// "index:subindex name" of each entry, to compare lists at a glance.
std::vector<std::string> entries(const TPD_Def& def) {
  // Index and SubIndex are joined as stored, so an entry with sub-index "0" prints as "#x6010:0",
  // and an entry with an empty name leaves a trailing space, as in "0x0020: ".
  std::vector<std::string> out;
  for (const TPD_Entry_Def& e : def.Entry_List)
    out.push_back(e.Index + ":" + e.SubIndex + " " + e.Name);
  return out;
}

// Index of each object, and "slot/instance" for slot objects.
std::vector<std::string> objects(const std::vector<TPD_Def>& list) {
  std::vector<std::string> out;
  for (const TPD_Def& def : list) {
    // A plain object gives its index alone. A slot object adds slot and instance number, e.g.
    // Slot_No 0 with Slot_InstanceNo 2 gives "0x1A02 0/2".
    out.push_back(def.Index + (def.Is_Slot ? " " + std::to_string(def.Slot_No) + "/" +
                                                 std::to_string(def.Slot_InstanceNo)
                                           : ""));
  }
  return out;
}

// The first entry index of each object.
std::vector<std::string> firstEntries(const std::vector<TPD_Def>& list) {
  std::vector<std::string> out;
  for (const TPD_Def& def : list)
    out.push_back(def.Entry_List.empty() ? "-" : def.Entry_List[0].Index);
  return out;
}

using Texts = std::vector<std::string>;

TEST(EsiProcessDataTest, DefaultPdosAreTheOnesOfSyncManagersThreeAndTwo) {
  const TESI_File slave = preparedFixture("process_data.xml");
  ASSERT_EQ(slave.PD_In_List.size(), 1u);
  const TPD_Def& in = slave.PD_In_List[0];
  EXPECT_EQ(in.Index, "#x1A00");
  EXPECT_EQ(in.OrigIndex, "#x1A00");
  EXPECT_EQ(in.Name, "Status");
  EXPECT_FALSE(in.Is_Slot);
  // -1 in both slot fields marks an object that does not come from a slot.
  EXPECT_EQ(in.Slot_No, -1);
  EXPECT_EQ(in.Slot_InstanceNo, -1);
  EXPECT_EQ(in.Fixed, 1);
  EXPECT_EQ(in.Mandatory, 1);
  EXPECT_EQ(entries(in), (Texts{"#x6000:1 Word", "#x6000:2 Byte"}));
  EXPECT_EQ(in.Entry_List[1].Datatype, "USINT");
  EXPECT_EQ(in.Entry_List[1].Bit_Len, "8");
  EXPECT_EQ(in.Entry_List[1].OrigIndex, "#x6000");
  // Position stays empty until an entry is placed; the next test shows a rebuild clearing it
  // again.
  EXPECT_EQ(in.Entry_List[1].Position, "");

  ASSERT_EQ(slave.PD_Out_List.size(), 1u);
  EXPECT_EQ(slave.PD_Out_List[0].Index, "#x1600");
  EXPECT_EQ(slave.PD_Out_List[0].Fixed, 0) << "no Fixed attribute";

  // Mapped: #x1A00 and #x1600. Not: no Sm, no entry, Sm " 3", Sm "03".
  ASSERT_EQ(slave.TxPdo_Map.size(), 5u);
  // Element i is the expected PDO_Map_Select of TxPdo_Map[i]; only the first TxPdo is expected to
  // be mapped.
  const bool mapped[] = {true, false, false, false, false};
  for (std::size_t i = 0; i < 5; ++i)
    EXPECT_EQ(slave.TxPdo_Map[i].PDO_Map_Select, mapped[i]) << "TxPdo " << i;
  ASSERT_EQ(slave.RxPdo_Map.size(), 1u);
  EXPECT_TRUE(slave.RxPdo_Map[0].PDO_Map_Select);
  EXPECT_EQ(slave.TxPdo_Map[0].EntryList.size(), 2u);
  EXPECT_TRUE(slave.PD_In_Slot_List.empty());
  EXPECT_TRUE(slave.IsPDOConfigurable());
}

TEST(EsiProcessDataTest, RebuildFollowsTheMappingState) {
  TESI_File slave = preparedFixture("process_data.xml");
  // A reference into the slave's own map state, so the edits below are what the rebuild reads.
  TPdoMapState& status = slave.TxPdo_Map[0];
  // Removed drops "#x6000:1 Word" at the next build, which leaves "Byte" as the first entry.
  status.EntryList[0].Removed = true;
  // List_AddPDO holds pointers into the input catalogue. Element 1 is "Both ways", which the
  // rebuild appends after the kept entries as "#x6010:0".
  status.List_AddPDO.push_back(&slave.List_In_Elemnts_PDO[1]);  // "Both ways"
  // This flag alone is why #x1A01 appears as a second input object after the rebuild.
  slave.TxPdo_Map[1].PDO_Map_Select = true;                     // no Sm: mapped by the user
  // Deselecting the only RxPdo is why PD_Out_List ends up empty.
  slave.RxPdo_Map[0].PDO_Map_Select = false;
  // The Position is set so the rebuild can be seen discarding it.
  slave.PD_In_List[0].Entry_List[0].Position = "5";

  // The lists are emptied first and then built anew from the map state, rather than edited in
  // place.
  slave.Delete_List_PDO_In();
  slave.Delete_List_PDO_Out();
  EXPECT_TRUE(slave.PD_In_List.empty());
  slave.Create_List_PDO_In();
  slave.Create_List_PDO_Out();
  ASSERT_EQ(slave.PD_In_List.size(), 2u);
  EXPECT_EQ(entries(slave.PD_In_List[0]), (Texts{"#x6000:2 Byte", "#x6010:0 Both ways"}));
  const TPD_Entry_Def& inserted = slave.PD_In_List[0].Entry_List[1];
  EXPECT_EQ(inserted.OrigIndex, "#x6010");
  EXPECT_EQ(inserted.Datatype, "UINT");
  EXPECT_EQ(inserted.Bit_Len, "16");
  EXPECT_EQ(slave.PD_In_List[0].Entry_List[0].Position, "") << "rebuilt objects are new";
  EXPECT_EQ(slave.PD_In_List[1].Index, "#x1A01");
  EXPECT_TRUE(slave.PD_Out_List.empty());
  // 3 = the two entries of #x1A00 (Byte and Both ways) plus the single entry of #x1A01. The
  // argument false leaves slot objects out of the count.
  EXPECT_EQ(slave.GetPDInputEntryNum(false), 3);

  // The working copy counts what the editor shows.
  status.EntryList[1].App_Rem = true;
  // App_Rem and List_AppAddPDO form a working copy separate from Removed and List_AddPDO.
  // GetPDOCount ignores Removed on entry 0: 2 entries − 1 marked App_Rem + 2 added = 3.
  status.List_AppAddPDO = {&slave.List_In_Elemnts_PDO[0], &slave.List_In_Elemnts_PDO[2]};
  EXPECT_EQ(status.GetPDOCount(), 3);
}

TEST(EsiProcessDataTest, CataloguesExpandRecordsAndArrays) {
  const TESI_File slave = preparedFixture("process_data.xml");
  Texts in;
  // Each catalogue item is flattened to Name|Index|SubIndex|DataType|BitSize, in catalogue order.
  for (const TPDOMapVar& v : slave.List_In_Elemnts_PDO)
    in.push_back(v.Name + "|" + v.Index_ + "|" + v.SubIndex + "|" + v.DataType + "|" + v.BitSize);
  EXPECT_EQ(in,
            (Texts{
                "Inputs only|#x6000|0|UINT|16",          // basic type, PdoMapping "t"
                "Both ways|#x6010|0|UINT|16",            // "TR": in both catalogues
                "Identity\\Vendor ID|#x1018|1|UINT|16",  // record: one per mappable member
                "Identity\\Product code|#x1018|2|UINT|16",
                "Array_1|#x6030|1|UINT|16",  // array with LBound 1
                "Array_2|#x6030|2|UINT|16", "Array_3|#x6030|3|UINT|16", "Array_4|#x6030|4|UINT|16",
                "Unknown type|#x6060|0|NOPE|24",  // type not in the dictionary: as passed
            }));
  ASSERT_EQ(slave.List_Out_Elemnts_PDO.size(), 1u) << "the enumeration adds nothing";
  EXPECT_EQ(slave.List_Out_Elemnts_PDO[0].Name, "Both ways");
  // indexOf compares addresses, not contents. An item of this catalogue gives its position, while
  // a default-constructed item gives -1. The input "Both ways" also gives -1 in the output
  // catalogue, so the two catalogues hold separate items of the same name.
  EXPECT_EQ(slave.List_In_Elemnts_PDO.indexOf(&slave.List_In_Elemnts_PDO[3]), 3);
  TPDOMapVar stranger;
  EXPECT_EQ(slave.List_In_Elemnts_PDO.indexOf(&stranger), -1);
  EXPECT_EQ(slave.List_Out_Elemnts_PDO.indexOf(&slave.List_In_Elemnts_PDO[1]), -1);
}

TEST(EsiProcessDataTest, SalvaListePDOMappingOnItsOwn) {
  TESI_File slave = preparedFixture("process_data.xml");
  const std::size_t in = slave.List_In_Elemnts_PDO.size();
  // A handle to the catalogue as it is now. Its size is checked after the add to show that the add
  // puts a new catalogue in place instead of growing the shared one.
  const auto shared = slave.List_In_Elemnts_PDO.shared();
  // Mapping "rT" puts the item into both catalogues. The passed bit size "99" gives way to the
  // size of the basic type USINT.
  slave.SalvaListePDOMapping("Extra", "#x7777", "3", "USINT", "99", "rT");
  ASSERT_EQ(slave.List_In_Elemnts_PDO.size(), in + 1);
  EXPECT_EQ(slave.List_In_Elemnts_PDO[in].BitSize, "8") << "a basic type gives its own size";
  EXPECT_EQ(slave.List_Out_Elemnts_PDO.back().Name, "Extra");
  EXPECT_EQ(shared->size(), in) << "models sharing the catalogue keep theirs";
  // An empty mapping adds the item to neither catalogue, so the input size stays in + 1.
  slave.SalvaListePDOMapping("None", "#x7778", "0", "UINT", "16", "");
  EXPECT_EQ(slave.List_In_Elemnts_PDO.size(), in + 1);
}

TEST(EsiProcessDataTest, SlotObjectsShiftByTheirPosition) {
  const TESI_File coupler = preparedFixture("modular.xml", 0);
  // Each of the three instances gets its own copy of the module's PDO. The PDO index is shifted by
  // SlotPdoIncrement 1 per instance, and the entries by SlotIndexIncrement #x10, e.g. instance 2
  // gives 0x1A02 and 0x6020.
  EXPECT_EQ(objects(coupler.PD_In_Slot_List), (Texts{"0x1A00 0/0", "0x1A01 0/1", "0x1A02 0/2"}));
  EXPECT_EQ(firstEntries(coupler.PD_In_Slot_List), (Texts{"0x6000", "0x6010", "0x6020"}));
  for (const TPD_Def& def : coupler.PD_In_Slot_List) {
    // OrigIndex keeps the module's text with its #x prefix, while Index is rewritten in 0x form.
    EXPECT_EQ(def.OrigIndex, "#x1A00");
    EXPECT_EQ(def.Entry_List.at(0).OrigIndex, "#x6000");
    EXPECT_EQ(def.Fixed, 1);
  }
  EXPECT_EQ(objects(coupler.PD_Out_Slot_List), (Texts{"0x1600 0/0", "0x1601 0/1", "0x1602 0/2"}));
  EXPECT_EQ(firstEntries(coupler.PD_Out_Slot_List), (Texts{"0x7000", "0x7010", "0x7020"}));
  EXPECT_EQ(coupler.PD_Out_Slot_List[0].Mandatory, 1);
  // false counts only PD_In_List, which the coupler leaves empty; true adds the three slot
  // entries.
  EXPECT_EQ(coupler.GetPDInputEntryNum(false), 0);
  EXPECT_EQ(coupler.GetPDInputEntryNum(true), 3);
  EXPECT_EQ(coupler.GetPDOutputEntryNum(true), 3);

  // Device-wide and slot increments both apply: each further PDO moves by 2.
  const TESI_File both = preparedFixture("modular.xml", 2);
  EXPECT_EQ(objects(both.PD_In_Slot_List), (Texts{"0x1A00 0/0", "0x1A02 0/1"}));
  EXPECT_EQ(firstEntries(both.PD_In_Slot_List), (Texts{"0x6000", "0x6110"}));

  // The multiplier counts PDOs, not instances; a gap entry shifts too.
  const TESI_File channels = preparedFixture("modular.xml", 3);
  // Instance 1 starts at 0x1A02 again because the shift follows how many PDOs came before, not the
  // instance number.
  EXPECT_EQ(objects(channels.PD_In_Slot_List),
            (Texts{"0x1A00 0/0", "0x1A02 0/0", "0x1A02 0/1", "0x1A04 0/1"}));
  EXPECT_EQ(firstEntries(channels.PD_In_Slot_List),
            (Texts{"0x6000", "0x6011", "0x6020", "0x6031"}));
  // The gap entry, with empty sub-index and name, got a shifted index as well.
  EXPECT_EQ(entries(channels.PD_In_Slot_List[2]), (Texts{"0x6020:1 A", "0x0020: "}));
  EXPECT_TRUE(channels.PD_Out_Slot_List.empty());

  // No increments: unshifted; an unknown module ident contributes nothing.
  const TESI_File two = preparedFixture("modular.xml", 1);
  // Each instance copies both PDOs of its module at the module's own indexes, so instance 1
  // repeats 0x1A00 and 0x1A01.
  EXPECT_EQ(objects(two.PD_In_Slot_List),
            (Texts{"0x1A00 0/0", "0x1A01 0/0", "0x1A00 0/1", "0x1A01 0/1"}));
}

TEST(EsiProcessDataTest, EmptyMiddleInstanceDoesNotAdvanceTheCounters) {
  TESI_File slave;
  const auto file = test::esiFixture("modular.xml");
  // The device is decoded and prepared by hand instead of through preparedFixture, so a slot can
  // be altered between Prepare_Slots and Prepare_ProcessDataLists.
  ASSERT_TRUE(slave.DecodeESI(file, file.parent_path()));
  slave.DeviceIndex = 0;
  slave.Prepare_Slots();
  // With instance 1 blank, instance 2 takes the one-step shift (0x1A01, 0x6010) rather than the
  // two-step shift.
  slave.Slots_List[0].Select_Module[1] = TModuleForSlot{"", "", "", "Slot_1"};  // restored empty
  slave.Prepare_ProcessDataLists();
  EXPECT_EQ(objects(slave.PD_In_Slot_List), (Texts{"0x1A00 0/0", "0x1A01 0/2"}));
  EXPECT_EQ(firstEntries(slave.PD_In_Slot_List), (Texts{"0x6000", "0x6010"}));
  slave.Prepare_Init_Command();
  ASSERT_EQ(slave.Init_Command_List.size(), 3u);
  // The second init command carries the same one-step shift, so init commands also skip the blank
  // instance.
  EXPECT_EQ(slave.Init_Command_List[1].Index_, "0x8010");
}

}  // namespace
}  // namespace quillon
