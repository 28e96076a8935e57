// Every public ESI file of the test data: decoded as its maker wrote it, every device prepared,
// and what must hold for any slave model checked.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EsiTestSupport.h"
#include "core/esi/EsiCache.h"
#include "core/text/Utf8.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

// Collects every .xml file under the corpus folder, subfolders included, sorted by path so the run
// order is the same each time.
std::vector<fs::path> corpusFiles() {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(test::esiCorpus())) {
    if (entry.is_regular_file() && entry.path().extension() == ".xml")
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Sums the entries of all objects in a process data list.
int entryCount(const std::vector<TPD_Def>& list) {
  int count = 0;
  for (const TPD_Def& def : list)
    count += static_cast<int>(def.Entry_List.size());
  return count;
}

// Accepts 0x followed by at least four upper-case hex digits: 0x1C12 passes, while 0x1c12, #x6000
// and 0x12 fail.
bool isHexIndex(const std::string& text) {
  if (text.size() < 6 || text.rfind("0x", 0) != 0) return false;
  return std::all_of(text.begin() + 2, text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

// Slot objects in slot, then instance order, each of an instance that holds a module.
void checkSlotOrder(const TESI_File& slave, const std::vector<TPD_Def>& list,
                    const std::string& where) {
  // Starting below every valid number lets the first object pass the order check.
  int lastSlot = -1;
  int lastInstance = -1;
  for (const TPD_Def& def : list) {
    ASSERT_TRUE(def.Is_Slot) << where;
    ASSERT_GE(def.Slot_No, 0) << where;
    ASSERT_LT(def.Slot_No, static_cast<int>(slave.Slots_List.size())) << where;
    const TSlot_Def& slot = slave.Slots_List[static_cast<std::size_t>(def.Slot_No)];
    ASSERT_GE(def.Slot_InstanceNo, 0) << where;
    ASSERT_LT(def.Slot_InstanceNo, slot.MaxInstances) << where;
    EXPECT_FALSE(
        slot.Select_Module[static_cast<std::size_t>(def.Slot_InstanceNo)].ModuleIdent.empty())
        << where;
    // Order is by slot, then by instance within the slot; equal instances are allowed because one
    // instance can hold several objects.
    EXPECT_TRUE(def.Slot_No > lastSlot ||
                (def.Slot_No == lastSlot && def.Slot_InstanceNo >= lastInstance))
        << where << ": slot objects out of order";
    lastSlot = def.Slot_No;
    lastInstance = def.Slot_InstanceNo;
    EXPECT_TRUE(isHexIndex(def.Index)) << where << " " << def.Index;
  }
}

void checkDevice(const TESI_File& slave, const std::string& where) {
  const TDevice& device = *slave.Device();
  // The mapping state covers every PDO; the device lists are the mapped PDOs, whole.
  ASSERT_EQ(slave.TxPdo_Map.size(), device.TxPdo_List.size()) << where;
  ASSERT_EQ(slave.RxPdo_Map.size(), device.RxPdo_List.size()) << where;
  std::size_t mapped = 0;
  int mappedEntries = 0;
  for (std::size_t i = 0; i < device.TxPdo_List.size(); ++i) {
    ASSERT_EQ(slave.TxPdo_Map[i].EntryList.size(), device.TxPdo_List[i].EntryList.size()) << where;
    if (!slave.TxPdo_Map[i].PDO_Map_Select) continue;
    // The selected Tx PDOs appear in PD_In_List in device order, so mapped indexes into that list.
    EXPECT_EQ(slave.PD_In_List.at(mapped).OrigIndex, device.TxPdo_List[i].Index_) << where;
    ++mapped;
    mappedEntries += static_cast<int>(device.TxPdo_List[i].EntryList.size());
  }
  EXPECT_EQ(mapped, slave.PD_In_List.size()) << where;
  // Without slot objects, the input entry count equals the entries of the selected Tx PDOs; with
  // them, it adds the entries of the slot lists.
  EXPECT_EQ(slave.GetPDInputEntryNum(false), mappedEntries) << where;
  EXPECT_EQ(slave.GetPDInputEntryNum(true),
            entryCount(slave.PD_In_List) + entryCount(slave.PD_In_Slot_List))
      << where;
  EXPECT_EQ(slave.GetPDOutputEntryNum(true),
            entryCount(slave.PD_Out_List) + entryCount(slave.PD_Out_Slot_List))
      << where;

  // Every instance is named after its slot (some real slots have an empty name) and shows the
  // module it holds.
  int instances = 0;
  for (std::size_t s = 0; s < slave.Slots_List.size(); ++s) {
    const TSlot_Def& slot = slave.Slots_List[s];
    const TSlot& esiSlot = device.Slots.Slot_List.at(s);
    ASSERT_EQ(slot.Select_Module.size(), static_cast<std::size_t>(slot.MaxInstances)) << where;
    instances += slot.MaxInstances;
    for (int k = 0; k < slot.MaxInstances; ++k) {
      const TModuleForSlot& instance = slot.Select_Module[static_cast<std::size_t>(k)];
      // A single instance takes the slot name, otherwise _k is appended; a slot S with three
      // instances gives S_0, S_1 and S_2.
      EXPECT_EQ(instance.ModuleName,
                slot.MaxInstances == 1 ? esiSlot.Name : esiSlot.Name + "_" + std::to_string(k))
          << where;
      // Only instances that hold a known module are checked for its name.
      if (const TModule* module = slave.GetModuleByModuleIdent(instance.ModuleIdent)) {
        EXPECT_EQ(instance.Name, module->Name) << where;
      }
    }
  }
  EXPECT_EQ(slave.Get_InstanceSlot_Number(), instances) << where;
  checkSlotOrder(slave, slave.PD_In_Slot_List, where + " inputs");
  checkSlotOrder(slave, slave.PD_Out_Slot_List, where + " outputs");

  // Renumbering the placement the preparation started from changes nothing.
  TESI_File again = slave;
  // CalcNewIndex runs on a copy, so the prepared slave stays the reference to compare against.
  again.CalcNewIndex();
  for (std::size_t i = 0; i < slave.PD_In_Slot_List.size(); ++i) {
    EXPECT_EQ(again.PD_In_Slot_List[i].Index, slave.PD_In_Slot_List[i].Index) << where;
    for (std::size_t e = 0; e < slave.PD_In_Slot_List[i].Entry_List.size(); ++e) {
      EXPECT_EQ(again.PD_In_Slot_List[i].Entry_List[e].Index,
                slave.PD_In_Slot_List[i].Entry_List[e].Index)
          << where;
    }
  }

  for (const TInitCmdDef& cmd : slave.Init_Command_List)
    EXPECT_TRUE(isHexIndex(cmd.Index_)) << where << " " << cmd.Index_;
  for (const TCOE_Object& object : slave.COE_Objects_List) {
    // Each CoE item needs a type or a bit length, and its name must already be valid UTF-8, since
    // sanitizing leaves it unchanged.
    EXPECT_FALSE(object.Type_.empty() && object.BitLength.empty()) << where << " " << object.Index_;
    EXPECT_EQ(sanitizeUtf8(object.Name), object.Name) << where;
  }
}

TEST(EsiCorpusTest, EveryFileAndDeviceOfTheTestData) {
  const std::vector<fs::path> files = corpusFiles();
  ASSERT_GE(files.size(), 20u) << "the public ESI files must be present: " << test::esiCorpus();
  // One cache serves every decode, so a file that another file also references is still decoded
  // only once.
  EsiCache cache;
  std::map<std::string, int> devices;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    TESI_File decoded;
    const bool ok = decoded.DecodeESI(file, file.parent_path(), &cache);
    const std::string name = file.filename().string();
    // Only files whose root is not the device description root fail to decode.
    if (!ok) {
      // Only the module description and dictionary files have another root.
      EXPECT_FALSE(decoded.EtherCATInfo);
      EXPECT_TRUE(name == "BKxxxxModules.xml" || name.find("Dict") != std::string::npos) << name;
      continue;
    }
    ASSERT_GT(decoded.DeviceCount(), 0) << name;
    devices[name] = decoded.DeviceCount();
    if (decoded.EtherCATInfo->Vendor) {
      EXPECT_EQ(sanitizeUtf8(decoded.EtherCATInfo->Vendor->Name),
                decoded.EtherCATInfo->Vendor->Name)
          << "texts are UTF-8";
    }
    for (int d = 0; d < decoded.DeviceCount(); ++d) {
      // Each device is prepared on its own copy of the decoded file, so one device's preparation
      // cannot affect the next.
      TESI_File slave = decoded;
      slave.DeviceIndex = d;
      ASSERT_TRUE(slave.PrepareDevice());
      checkDevice(slave, name + " device " + std::to_string(d));
    }
  }
  // The decode count must equal the file count, so no file was decoded twice.
  EXPECT_EQ(cache.decodeCount(), files.size());
  // Device counts the test data documents.
  EXPECT_EQ(devices["Beckhoff EL1xxx.xml"], 141);
  EXPECT_EQ(devices["Beckhoff EL2xxx.xml"], 119);
  EXPECT_EQ(devices["Beckhoff EtherCAT Terminals.xml"], 40);
  EXPECT_EQ(devices["Beckhoff EL3xxx.xml"], 37);
  EXPECT_EQ(devices["Beckhoff AX5xxx.xml"], 147);
  EXPECT_EQ(devices["Beckhoff ELM37xx.xml"], 1);
}

TEST(EsiCorpusTest, FilesReadAsTheirMakersWroteThem) {
  const fs::path esi = test::esiCorpus();
  const auto load = [&esi](const std::string& name, int device = 0) {
    TESI_File slave;
    const fs::path file = esi / name;
    EXPECT_TRUE(slave.DecodeESI(file, file.parent_path())) << name;
    slave.DeviceIndex = device;
    slave.PrepareDevice();
    return slave;
  };
  // InfoReference with "\": the module description file beside it (ISO-8859-1).
  const TESI_File bk = load("Beckhoff BKxxxx MDP.xml");
  // The reference keeps its backslash as written in the file.
  EXPECT_EQ(bk.EtherCATInfo->InfoRef_SL.at(0), "Beckhoff BKxxxx MDP\\BKxxxxModules.xml");
  EXPECT_EQ(bk.EtherCATInfo->Modules().size(), 166u);
  EXPECT_FALSE(bk.Slots_List.empty());
  EXPECT_FALSE(bk.Slots_List[0].ModuleIdent) << "slots by module class";
  // Slot objects step their index by 16 and their PDO number by 1 per instance.
  EXPECT_EQ(bk.SlotIndexIncrement, 16);
  EXPECT_EQ(bk.SlotPdoIncrement, 1);

  // A decimal vendor id above INT32_MAX stays text.
  EXPECT_EQ(load("MetalMusings_EaserCAT_3000.xml").EtherCATInfo->Vendor->Id, "3502166480");
  // CDATA names.
  EXPECT_EQ(load("Beckhoff AX2xxx.xml").Device()->Name,
            "AX2000-B110 EtherCAT Drive (CoE) (obsolete product)");
  // Lower-case, unpadded hexadecimal kept as written; an ISO-8859-1 file with only LcId 1031.
  const TESI_File ax58100 = load("AX58100_EVB_DIO_ESI_00010200_00000001_20220323.xml");
  // The vendor id keeps the file's #x prefix instead of being converted.
  EXPECT_EQ(ax58100.EtherCATInfo->Vendor->Id.substr(0, 2), "#x");
  EXPECT_FALSE(ax58100.Device()->Name.empty());

  // A decimal init command index is written in the hexadecimal form.
  bool found = false;
  const TESI_File el2 = load("Beckhoff EL2xxx.xml");
  for (int d = 0; d < el2.DeviceCount() && !found; ++d) {
    TESI_File slave = el2;
    slave.DeviceIndex = d;
    // Slots are prepared first, so the init commands can include those of module instances.
    slave.Prepare_Slots();
    slave.Prepare_Init_Command();
    for (const TInitCmdDef& cmd : slave.Init_Command_List)
      found = found || cmd.Index_ == "0xF081";
  }
  // 61569 is 0xF081, so a match shows the decimal index was rewritten in hex.
  EXPECT_TRUE(found) << "<Index>61569</Index>";
}

}  // namespace
}  // namespace quillon
