// Slots of a modular slave: instances, default modules, lookups.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EsiTestSupport.h"

namespace quillon {
namespace {

using test::preparedFixture;

// Collects the ModuleName of each instance, in instance order.
std::vector<std::string> instanceNames(const TSlot_Def& slot) {
  std::vector<std::string> names;
  for (const TModuleForSlot& instance : slot.Select_Module)
    names.push_back(instance.ModuleName);
  return names;
}

TEST(EsiSlotsTest, InstancesAreNamedAndHoldTheDefaultModule) {
  const TESI_File coupler = preparedFixture("modular.xml", 0);
  EXPECT_EQ(coupler.SlotPdoIncrement, 1);
  EXPECT_EQ(coupler.SlotIndexIncrement, 16) << "#x10";
  ASSERT_EQ(coupler.Slots_List.size(), 1u);
  const TSlot_Def& slot = coupler.Slots_List[0];
  EXPECT_EQ(slot.MinInstances, 1);
  EXPECT_EQ(slot.MaxInstances, 3);
  // -1 in a slot's increments means the slot sets none of its own.
  EXPECT_EQ(slot.SlotPdoIncrement, -1);
  EXPECT_EQ(slot.SlotIndexIncrement, -1);
  // ModuleIdent true means the slot lists its modules by ident: Module_List_Ident is set and
  // Module_List_Class is null.
  EXPECT_TRUE(slot.ModuleIdent);
  ASSERT_NE(slot.Module_List_Ident, nullptr);
  EXPECT_EQ(slot.Module_List_Ident->size(), 2u);
  EXPECT_EQ(slot.Module_List_Class, nullptr);
  // With several instances, each is named after the slot plus "_" and its instance number.
  EXPECT_EQ(instanceNames(slot), (std::vector<std::string>{"Slot_0", "Slot_1", "Slot_2"}));
  for (const TModuleForSlot& instance : slot.Select_Module) {
    EXPECT_EQ(instance.ModuleIdent, "#x00000001");
    EXPECT_EQ(instance.ModuleClass, "IO");
    EXPECT_EQ(instance.Name, "One channel");
  }
}

TEST(EsiSlotsTest, DefaultsCountsAndClasses) {
  const TESI_File two = preparedFixture("modular.xml", 1);
  EXPECT_EQ(two.SlotPdoIncrement, -1) << "absent increments";
  EXPECT_EQ(two.SlotIndexIncrement, -1);
  ASSERT_EQ(two.Slots_List.size(), 5u);

  const TSlot_Def& left = two.Slots_List[0];
  EXPECT_EQ(instanceNames(left), (std::vector<std::string>{"Left_0", "Left_1"}));
  EXPECT_EQ(left.Select_Module[1].ModuleIdent, "#x00000002") << "the last Default \"1\" wins";
  EXPECT_EQ(left.Select_Module[1].Name, "Two channels");

  const TSlot_Def& right = two.Slots_List[1];
  EXPECT_FALSE(right.ModuleIdent) << "modules by class";
  ASSERT_NE(right.Module_List_Class, nullptr);
  EXPECT_EQ(right.Module_List_Class->at(0).Class_, "IO");
  EXPECT_EQ(right.MinInstances, 0) << "counts are read without the #x rule";
  EXPECT_EQ(right.Select_Module.size(), 3u);
  EXPECT_EQ(right.Select_Module[0].ModuleIdent, "") << "no default by class";

  EXPECT_EQ(two.Slots_List[2].MaxInstances, 0) << "MaxInstances #x2";
  EXPECT_TRUE(two.Slots_List[2].Select_Module.empty());

  const TModuleForSlot& single = two.Slots_List[3].Select_Module.at(0);
  EXPECT_EQ(single.ModuleName, "Single") << "one instance keeps the slot's name";
  EXPECT_EQ(single.ModuleIdent, "") << "Default \"true\" marks nothing";

  const TModuleForSlot& unknown = two.Slots_List[4].Select_Module.at(0);
  EXPECT_EQ(unknown.ModuleIdent, "#x1234") << "kept although no module has it";
  EXPECT_EQ(unknown.ModuleClass, "");
  EXPECT_EQ(unknown.Name, "");
}

TEST(EsiSlotsTest, InstanceNumbersRunOverAllSlots) {
  const TESI_File two = preparedFixture("modular.xml", 1);
  // 7 = 2 + 3 + 0 + 1 + 1, the instances of the five slots.
  EXPECT_EQ(two.Get_InstanceSlot_Number(), 7);
  struct Case {
    int number, slot, instance;
  } cases[] = {{0, 0, 0}, {1, 0, 1},  {2, 1, 0},   {4, 1, 2},    {5, 3, 0},
               {6, 4, 0}, {7, -1, 0}, {-1, -1, 0}, {1000, -1, 0}};
  for (const Case& c : cases) {
    int instance = 99;
    EXPECT_EQ(two.Get_Slot_by_Instance_Index(c.number, instance), c.slot) << c.number;
    EXPECT_EQ(instance, c.instance) << c.number;
  }
  // Slots of 2 and 3 instances: 5 in all.
  TESI_File plain;
  // The model is built by hand without decoding. The count comes from MaxInstances alone, since no
  // instances were created.
  plain.Slots_List.resize(2);
  plain.Slots_List[0].MaxInstances = 2;
  plain.Slots_List[1].MaxInstances = 3;
  EXPECT_EQ(plain.Get_InstanceSlot_Number(), 5);
  int instance = 0;
  // Slot 0 takes numbers 0 and 1, and slot 1 takes 2, 3 and 4, so number 4 is instance 2 of slot
  // 1.
  EXPECT_EQ(plain.Get_Slot_by_Instance_Index(4, instance), 1);
  EXPECT_EQ(instance, 2);
  EXPECT_EQ(plain.Get_Slot_by_Instance_Index(5, instance), -1);
}

TEST(EsiSlotsTest, ModuleLookupsCompareExactText) {
  const TESI_File slave = preparedFixture("modular.xml", 1);
  // Idents must match letter for letter: a shorter spelling, other letter case or empty text finds
  // nothing.
  ASSERT_NE(slave.GetModuleByModuleIdent("#x00001234"), nullptr);
  EXPECT_EQ(slave.GetModuleByModuleIdent("#x00001234")->Name, "Padded ident");
  EXPECT_EQ(slave.GetModuleByModuleIdent("#x1234"), nullptr);
  EXPECT_EQ(slave.GetModuleByModuleIdent("#X00001234"), nullptr);
  EXPECT_EQ(slave.GetModuleByModuleIdent(""), nullptr);
  // With false the name is looked up as a class, and the first module of that class is returned.
  // With true it is looked up as an ident, so a class name finds nothing.
  ASSERT_NE(slave.GetModuleByName("IO", false), nullptr);
  EXPECT_EQ(slave.GetModuleByName("IO", false)->Name, "One channel") << "the first of the class";
  EXPECT_EQ(slave.GetModuleByName("Other", false)->Name, "Padded ident");
  EXPECT_EQ(slave.GetModuleByName("io", false), nullptr);
  EXPECT_EQ(slave.GetModuleByName("#x00000002", true)->Name, "Two channels");
  EXPECT_EQ(slave.GetModuleByName("IO", true), nullptr);
}

TEST(EsiSlotsTest, DeviceWithoutSlotsHasNone) {
  const TESI_File slave = preparedFixture("process_data.xml");
  EXPECT_TRUE(slave.Slots_List.empty());
  EXPECT_EQ(slave.SlotPdoIncrement, -1);
  EXPECT_EQ(slave.SlotIndexIncrement, -1);
  EXPECT_EQ(slave.Get_InstanceSlot_Number(), 0);
}

}  // namespace
}  // namespace quillon
