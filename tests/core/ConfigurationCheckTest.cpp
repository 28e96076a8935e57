// The configuration check of the EtherCAT master editor's OK, and the slot editor's minimum
// check.
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ethercat/ConfigurationCheck.h"

namespace quillon {

// Failures print as their message and values.
static void PrintTo(const ConfigurationCheckFailure& failure, std::ostream* out) {
  *out << failure.message << " {";
  for (int value : failure.values)
    *out << " " << value;
  *out << " }";
}

namespace {

// Builds a process-data object whose entries sit at position 0, start bit 0 and length 1, values
// the check accepts; slot sets Is_Slot.
TPD_Def object(int entries, bool slot = false) {
  TPD_Def def;
  def.Is_Slot = slot;
  for (int i = 0; i < entries; ++i) {
    TPD_Entry_Def entry;
    entry.Position = "0";
    entry.StartBit = "0";
    entry.Bit_Len = "1";
    def.Entry_List.push_back(entry);
  }
  return def;
}

// Every read and write field is "0" and the bit length is 1, so an enabled object passes under any
// access.
TCOE_Object coeObject(const std::string& access, bool enabled) {
  TCOE_Object o;
  o.Access = access;
  o.Enable = enabled;
  o.BitLength = "1";
  o.PositionRead = o.BitAddressRead = o.TimeRead = "0";
  o.PositionWrite = o.BitAddressWrite = o.TimeWrite = "0";
  return o;
}

// A valid slave: inputs of two device objects (3 and 2 entries) and one slot object (4
// entries), outputs of one device object (2 entries) and one slot object (1 entry), and CoE
// objects 1 (disabled, empty fields), 2 "rw", 3 "ro", 4 "wo", 5 " Rw" with a tab, 6 "const".
TESI_File validSlave() {
  TESI_File slave;
  slave.NodeAddress = "1";
  slave.PD_In_List = {object(3), object(2)};
  slave.PD_In_Slot_List = {object(4, true)};
  slave.PD_Out_List = {object(2)};
  slave.PD_Out_Slot_List = {object(1, true)};
  // Left with default fields, which would fail if a disabled object were checked.
  TCOE_Object disabled;
  disabled.Access = "rw";
  slave.COE_Objects_List.push_back(disabled);
  slave.COE_Objects_List.push_back(coeObject("rw", true));
  slave.COE_Objects_List.push_back(coeObject("ro", true));
  slave.COE_Objects_List.push_back(coeObject("wo", true));
  // This access differs from "rw" only in blanks and case, which the check must ignore.
  slave.COE_Objects_List.push_back(coeObject(" Rw\t", true));
  slave.COE_Objects_List.push_back(coeObject("const", true));
  return slave;
}

// Changes CoE object `i` of `slave` through `edit`.
void editCoe(TESI_File& slave, std::size_t i, const std::function<void(TCOE_Object&)>& edit) {
  // The object is copied out, edited and stored back with Set.
  TCOE_Object o = slave.COE_Objects_List[i];
  edit(o);
  slave.COE_Objects_List.Set(i, o);
}

using Failure = std::optional<ConfigurationCheckFailure>;

// One case: an edit applied to two valid slaves, and the first failure expected, or none.
struct CheckCase {
  const char* name;
  std::function<void(std::vector<TESI_File>&)> edit;
  Failure expected;
};

TEST(ConfigurationCheckTest, FirstFailureWithItsRows) {
  // Picks slave, input or output, device or slot list, object and entry, and returns a reference
  // so a case can edit it in place.
  const auto entryOf = [](std::vector<TESI_File>& list, std::size_t slave, bool input, bool slot,
                          std::size_t object, std::size_t entry) -> TPD_Entry_Def& {
    TESI_File& s = list[slave];
    auto& objects = input ? (slot ? s.PD_In_Slot_List : s.PD_In_List)
                          : (slot ? s.PD_Out_Slot_List : s.PD_Out_List);
    return objects[object].Entry_List[entry];
  };
  using L = std::vector<TESI_File>;
  const std::vector<CheckCase> cases = {
      {"valid", [](L&) {}, std::nullopt},
      {"empty node address", [](L& l) { l[0].NodeAddress = ""; }, Failure({5405, {1}})},
      {"node address 65535", [](L& l) { l[0].NodeAddress = "65535"; }, std::nullopt},
      {"node address 65536", [](L& l) { l[0].NodeAddress = "65536"; }, Failure({5405, {1}})},
      {"node address in hexadecimal", [](L& l) { l[0].NodeAddress = "$FFFF"; }, std::nullopt},
      {"node address with a blank after it", [](L& l) { l[0].NodeAddress = "1 "; },
       Failure({5405, {1}})},
      {"second slave", [](L& l) { l[1].NodeAddress = "x"; }, Failure({5405, {2}})},
      {"disabled slave is not checked",
       [](L& l) {
         l[0].Enable = false;
         l[0].NodeAddress = "";
         l[0].PD_In_List[0].Entry_List[0].Position = "";
       },
       std::nullopt},
      {"position 1999", [&](L& l) { entryOf(l, 0, true, false, 0, 0).Position = "1999"; },
       std::nullopt},
      {"position 2000", [&](L& l) { entryOf(l, 0, true, false, 0, 0).Position = "2000"; },
       Failure({5406, {1, 1, 1999}})},
      {"position -1 before a bad start bit",
       [&](L& l) {
         // Both edits hit entry row 2, but only the position failure comes back because just the
         // first failure is returned.
         entryOf(l, 0, true, false, 0, 1).Position = "-1";
         entryOf(l, 0, true, false, 0, 1).StartBit = "9";
       },
       Failure({5406, {1, 2, 1999}})},
      {"start bit 7", [&](L& l) { entryOf(l, 0, true, false, 1, 1).StartBit = "7"; }, std::nullopt},
      {"start bit 8", [&](L& l) { entryOf(l, 0, true, false, 1, 1).StartBit = "8"; },
       Failure({5407, {1, 5}})},
      // Rows run on from the device objects (3 + 2 entries) into the slot object.
      {"slot object, second entry", [&](L& l) { entryOf(l, 0, true, true, 0, 1).Position = ""; },
       Failure({5408, {1, 7, 1999}})},
      {"slot object start bit", [&](L& l) { entryOf(l, 0, true, true, 0, 3).StartBit = "8"; },
       Failure({5409, {1, 9}})},
      // Output rows start again at 1.
      {"output position", [&](L& l) { entryOf(l, 0, false, false, 0, 1).Position = "abc"; },
       Failure({5410, {1, 2, 1999}})},
      {"output start bit", [&](L& l) { entryOf(l, 0, false, false, 0, 0).StartBit = "-1"; },
       Failure({5411, {1, 1}})},
      {"output slot position", [&](L& l) { entryOf(l, 0, false, true, 0, 0).Position = "2000"; },
       Failure({5412, {1, 3, 1999}})},
      {"output slot start bit", [&](L& l) { entryOf(l, 0, false, true, 0, 0).StartBit = "8"; },
       Failure({5413, {1, 3}})},
      {"inputs before outputs",
       [&](L& l) {
         // The output edit is made too, yet the input slot row 6 is reported, because inputs are
         // checked before outputs.
         entryOf(l, 0, false, false, 0, 0).Position = "";
         entryOf(l, 0, true, true, 0, 0).Position = "";
       },
       Failure({5408, {1, 6, 1999}})},
  };
  for (const CheckCase& c : cases) {
    // Two slaves, so a failure in the second reports slave row 2.
    std::vector<TESI_File> list = {validSlave(), validSlave()};
    c.edit(list);
    EXPECT_EQ(Check_Configuration(list), c.expected) << c.name;
  }
}

TEST(ConfigurationCheckTest, CoeObjectsAreCheckedByTheirAccess) {
  using O = TCOE_Object;
  struct CoeCase {
    const char* name;
    std::size_t object;  // row = object + 1
    std::function<void(O&)> edit;
    Failure expected;
  };
  const std::vector<CoeCase> cases = {
      {"rw read position", 1, [](O& o) { o.PositionRead = "2000"; }, Failure({5414, {1, 2, 1999}})},
      {"rw read bit 8", 1, [](O& o) { o.BitAddressRead = "8"; }, Failure({5415, {1, 2}})},
      {"rw time read 1000000000", 1, [](O& o) { o.TimeRead = "1000000000"; }, std::nullopt},
      {"rw time read 1000000001", 1, [](O& o) { o.TimeRead = "1000000001"; },
       Failure({5416, {1, 2}})},
      {"rw write position", 1, [](O& o) { o.PositionWrite = ""; }, Failure({5417, {1, 2, 1999}})},
      {"rw write bit 8", 1, [](O& o) { o.BitAddressWrite = "8"; }, std::nullopt},
      {"rw write bit 9", 1, [](O& o) { o.BitAddressWrite = "9"; }, Failure({5418, {1, 2}})},
      {"rw time write", 1, [](O& o) { o.TimeWrite = "-5"; }, Failure({5419, {1, 2}})},
      {"read side first", 1,
       [](O& o) {
         o.TimeWrite = "";
         o.TimeRead = "";
       },
       Failure({5416, {1, 2}})},
      {"access trimmed and upper-cased, read side", 4, [](O& o) { o.TimeRead = ""; },
       Failure({5416, {1, 5}})},
      {"access trimmed and upper-cased, write side", 4, [](O& o) { o.PositionWrite = "2000"; },
       Failure({5417, {1, 5, 1999}})},
      {"ro ignores the write side", 2,
       [](O& o) {
         o.PositionWrite = "";
         o.BitAddressWrite = "";
         o.TimeWrite = "";
       },
       std::nullopt},
      {"ro checks the read side", 2, [](O& o) { o.BitAddressRead = ""; }, Failure({5415, {1, 3}})},
      {"wo ignores the read side", 3,
       [](O& o) {
         o.PositionRead = "";
         o.BitAddressRead = "";
         o.TimeRead = "";
       },
       std::nullopt},
      {"wo checks the write side", 3, [](O& o) { o.PositionWrite = "1999"; }, std::nullopt},
      {"wo write bit", 3, [](O& o) { o.BitAddressWrite = "x"; }, Failure({5418, {1, 4}})},
      {"other access is not checked", 5,
       [](O& o) {
         o.PositionRead = "";
         o.PositionWrite = "";
       },
       std::nullopt},
      {"disabled objects are not checked", 1,
       [](O& o) {
         o.Enable = false;
         o.PositionRead = "";
       },
       std::nullopt},
  };
  for (const CoeCase& c : cases) {
    std::vector<TESI_File> list = {validSlave()};
    // A single slave, so every failure names slave row 1.
    editCoe(list[0], c.object, c.edit);
    EXPECT_EQ(Check_Configuration(list), c.expected) << c.name;
  }
}

TEST(ConfigurationCheckTest, FailureTextFillsThePlaceholdersInOrder) {
  MessageList messages;
  const ConfigurationCheckFailure failure{5408, {1, 7, 1999}};
  // Placeholders are filled in order from the values; this is the built-in text for the code.
  EXPECT_EQ(failure.text(messages),
            "EtherCAT Master Devices List Row 1. Process Data Input Row 7. Position Error!!! "
            "Position must be between 0 and 1999");
  // A translation with fewer placeholders shows what it has; one with more keeps the rest.
  messages.set(5408, "Row %d, entry %d");
  EXPECT_EQ(failure.text(messages), "Row 1, entry 7");
  messages.set(5408, "%d/%d/%d/%d 100%");
  EXPECT_EQ(failure.text(messages), "1/7/1999/%d 100%");
}

TEST(ConfigurationCheckTest, SlotMinimum) {
  // MaxInstances equals the number of names. An empty name gets an empty ModuleIdent, counting as
  // no module chosen.
  const auto slot = [](int min, std::vector<std::string> names) {
    TSlot_Def s;
    s.MinInstances = min;
    s.MaxInstances = static_cast<int>(names.size());
    for (const std::string& name : names) {
      TModuleForSlot instance;
      instance.Name = name;
      instance.ModuleIdent = name.empty() ? "" : "#x1";
      s.Select_Module.push_back(instance);
    }
    return s;
  };
  EXPECT_EQ(Check_Conf({}), std::nullopt);
  // One chosen module meets minimum 1, and two meet minimum 2.
  EXPECT_EQ(Check_Conf({slot(1, {"A", ""}), slot(2, {"B", "", "C"})}), std::nullopt);
  // A minimum of 0 or below passes even with nothing chosen.
  EXPECT_EQ(Check_Conf({slot(0, {"", ""}), slot(-1, {})}), std::nullopt);

  // Minimum 1 with no module chosen fails, and the text carries the minimum.
  const std::optional<SlotCheckFailure> cleared = Check_Conf({slot(1, {"", ""})});
  ASSERT_TRUE(cleared);
  EXPECT_EQ(cleared->text(), "Error!! the Minimun Modules selected mus be 1");
  // The first slot short of modules is reported.
  const std::optional<SlotCheckFailure> second =
      Check_Conf({slot(1, {"A"}), slot(3, {"A", "B", ""}), slot(1, {""})});
  ASSERT_TRUE(second);
  EXPECT_EQ(second->minInstances, 3);
}

}  // namespace
}  // namespace quillon
