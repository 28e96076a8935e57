// The slot editor's working copy, module lists and apply on a slave model.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EsiTestSupport.h"
#include "core/ethercat/SlotEditor.h"

namespace quillon {
namespace {

using test::preparedFixture;

// Instance rows of the fixture: Left_0, Left_1 (by ident, default module #x1), Right_0 to
// Right_2 (by class, empty).
constexpr int kLeft0 = 0;
constexpr int kLeft1 = 1;
constexpr int kRight1 = 3;

TESI_File slotSlave() {
  return preparedFixture("slot_editor.xml");
}

TModuleForSlot moduleNamed(const std::vector<TModuleForSlot>& modules, const std::string& name) {
  for (const TModuleForSlot& module : modules) {
    if (module.Name == name) return module;
  }
  ADD_FAILURE() << "no module " << name;
  return {};
}

std::vector<std::string> objectIndexes(const std::vector<TPD_Def>& list) {
  std::vector<std::string> indexes;
  for (const TPD_Def& object : list) {
    std::string text = std::to_string(object.Slot_No) + "/" +
                       std::to_string(object.Slot_InstanceNo) + " " + object.Index;
    for (const TPD_Entry_Def& entry : object.Entry_List)
      text += " " + entry.Index + "@" + entry.Position;
    indexes.push_back(text);
  }
  return indexes;
}

TEST(SlotEditor, InstancesAreNumberedFlatlyAcrossSlots) {
  const TESI_File slave = slotSlave();
  const std::vector<TSlot_Def> slots = Copy_Slot_List(slave);
  ASSERT_EQ(instanceCount(slots), 5);
  const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}};
  const std::vector<std::string> names = {"Left_0", "Left_1", "Right_0", "Right_1", "Right_2"};
  for (int n = 0; n < 5; ++n) {
    const std::optional<SlotInstanceRef> at = instanceAt(slots, n);
    ASSERT_TRUE(at) << n;
    EXPECT_EQ(at->slot, expected[static_cast<std::size_t>(n)].first);
    EXPECT_EQ(at->instance, expected[static_cast<std::size_t>(n)].second);
    const TModuleForSlot& instance = slots[static_cast<std::size_t>(at->slot)]
                                         .Select_Module[static_cast<std::size_t>(at->instance)];
    EXPECT_EQ(instance.ModuleName, names[static_cast<std::size_t>(n)]);
  }
  EXPECT_FALSE(instanceAt(slots, 5));
  EXPECT_FALSE(instanceAt(slots, -1));
  // Default module of the slot by ident; the slot by class starts empty.
  EXPECT_EQ(slots[0].Select_Module[1].Name, "One channel");
  EXPECT_EQ(slots[0].Select_Module[1].ModuleIdent, "#x00000001");
  EXPECT_EQ(slots[1].Select_Module[0].Name, "");
}

TEST(SlotEditor, ModuleListsFollowIdentsOrClasses) {
  const TESI_File slave = slotSlave();
  const std::vector<TSlot_Def> slots = Copy_Slot_List(slave);
  // By ident: one module per listed ident, an ident without a module skipped.
  const std::vector<TModuleForSlot> left = Update_Module_List(slave, slots[0]);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].Name, "One channel");
  EXPECT_EQ(left[1].ModuleIdent, "#x00000002");
  EXPECT_EQ(left[1].ModuleClass, "IO");
  // By class: every module of each listed class, in the file's order, class by class.
  std::vector<std::string> right;
  for (const TModuleForSlot& module : Update_Module_List(slave, slots[1]))
    right.push_back(module.Name);
  EXPECT_EQ(right, (std::vector<std::string>{"One channel", "Two channels", "Fourth of class IO",
                                             "Other module"}));
}

TEST(SlotEditor, WorkingCopyIsSeparateFromTheSlave) {
  const TESI_File slave = slotSlave();
  std::vector<TSlot_Def> slots = Copy_Slot_List(slave);
  EXPECT_TRUE(Clear_Slot(slots, kLeft0));
  EXPECT_EQ(slots[0].Select_Module[0].ModuleIdent, "");
  EXPECT_EQ(slots[0].Select_Module[0].ModuleName, "Left_0");  // the instance keeps its name
  EXPECT_EQ(slave.Slots_List[0].Select_Module[0].ModuleIdent, "#x00000001");
  EXPECT_FALSE(Clear_Slot(slots, 5));
  EXPECT_FALSE(Select_Module(slots, -1, {}));
  // Any listed module may go into any instance, the same one into several.
  const TModuleForSlot two = moduleNamed(Update_Module_List(slave, slots[0]), "Two channels");
  EXPECT_TRUE(Select_Module(slots, kLeft0, two));
  EXPECT_TRUE(Select_Module(slots, kLeft1, two));
  EXPECT_EQ(slots[0].Select_Module[1].Name, "Two channels");
  EXPECT_EQ(slots[0].Select_Module[1].ModuleClass, "IO");
}

TEST(SlotEditor, ChangingOneInstanceKeepsTheOtherPlacements) {
  TESI_File slave = slotSlave();
  ASSERT_EQ(objectIndexes(slave.PD_In_Slot_List),
            (std::vector<std::string>{"0/0 0x1A00 0x6000@", "0/1 0x1A01 0x6010@"}));
  slave.PD_In_Slot_List[0].Entry_List[0].Position = "4";
  slave.PD_In_Slot_List[1].Entry_List[0].Position = "5";
  slave.PD_Out_Slot_List[1].Entry_List[0].Position = "6";

  // A module into the middle instance Right_1: its objects go behind Left_1's and come
  // without placements; the others keep theirs and their indexes.
  std::vector<TSlot_Def> slots = Copy_Slot_List(slave);
  const TModuleForSlot two = moduleNamed(Update_Module_List(slave, slots[1]), "Two channels");
  ASSERT_TRUE(Select_Module(slots, kRight1, two));
  EXPECT_TRUE(Apply_Slots(slave, slots));
  EXPECT_EQ(objectIndexes(slave.PD_In_Slot_List),
            (std::vector<std::string>{"0/0 0x1A00 0x6000@4", "0/1 0x1A01 0x6010@5",
                                      "1/1 0x1A02 0x6020@ 0x6020@"}));
  EXPECT_EQ(slave.Slots_List[1].Select_Module[1].Name, "Two channels");
  EXPECT_EQ(slave.Slots_List[1].Select_Module[1].ModuleName, "Right_1");

  // Replacing the module of Left_0: its objects are new; what follows moves along.
  slots = Copy_Slot_List(slave);
  ASSERT_TRUE(Select_Module(slots, kLeft0, two));
  EXPECT_TRUE(Apply_Slots(slave, slots));
  EXPECT_EQ(objectIndexes(slave.PD_In_Slot_List),
            (std::vector<std::string>{"0/0 0x1A00 0x6000@ 0x6000@", "0/1 0x1A01 0x6010@5",
                                      "1/1 0x1A02 0x6020@ 0x6020@"}));
  // Left_0's output object went with its module; Left_1's kept its placement.
  EXPECT_EQ(objectIndexes(slave.PD_Out_Slot_List),
            (std::vector<std::string>{"0/1 0x1600 0x7000@6"}));
  // Init commands follow the modules now placed: Left_0 (two channels), Left_1 (one
  // channel), Right_1 (two channels), then the device's own.
  std::vector<std::string> init;
  for (const TInitCmdDef& command : slave.Init_Command_List)
    init.push_back(command.Index_ + "/" + command.SubIndex);
  EXPECT_EQ(init, (std::vector<std::string>{"0x8000/2", "0x8010/1", "0x8020/2", "0x1C12/0"}));
}

TEST(SlotEditor, ClearingAnInstanceDropsItsProcessDataAndInitCommands) {
  TESI_File slave = slotSlave();
  std::vector<TSlot_Def> slots = Copy_Slot_List(slave);
  ASSERT_TRUE(Clear_Slot(slots, kLeft0));
  EXPECT_TRUE(Apply_Slots(slave, slots));
  EXPECT_EQ(objectIndexes(slave.PD_In_Slot_List), (std::vector<std::string>{"0/1 0x1A00 0x6000@"}));
  EXPECT_EQ(slave.Slots_List[0].Select_Module[0].Name, "");
  ASSERT_EQ(slave.Init_Command_List.size(), 2u);
  EXPECT_EQ(slave.Init_Command_List[0].Index_, "0x8000");
}

TEST(SlotEditor, OkWithoutChangeStillRecomputesIndexesAndInitCommands) {
  TESI_File slave = slotSlave();
  slave.PD_In_Slot_List[1].Index = "stale";
  slave.PD_In_Slot_List[0].Entry_List[0].Position = "4";
  slave.Init_Command_List.clear();
  EXPECT_FALSE(Apply_Slots(slave, Copy_Slot_List(slave)));
  EXPECT_EQ(slave.PD_In_Slot_List[1].Index, "0x1A01");
  EXPECT_EQ(slave.PD_In_Slot_List[0].Entry_List[0].Position, "4");
  EXPECT_EQ(slave.Init_Command_List.size(), 3u);

  // A working copy of another shape changes no instance.
  std::vector<TSlot_Def> other = Copy_Slot_List(slave);
  other.pop_back();
  ASSERT_TRUE(Clear_Slot(other, kLeft0));
  EXPECT_FALSE(Apply_Slots(slave, other));
  EXPECT_EQ(slave.Slots_List[0].Select_Module[0].ModuleIdent, "#x00000001");
}

}  // namespace
}  // namespace quillon
