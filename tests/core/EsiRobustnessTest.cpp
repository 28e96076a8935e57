// Inputs no device has: the decoder and the preparation must end, quickly and within bounds.
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "EsiTestSupport.h"
#include "TempFolder.h"
#include "core/esi/EsiFile.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

// The body is inserted unescaped, so callers pass ready-made XML.
std::string dataType(const std::string& name, const std::string& body) {
  return "<DataType><Name>" + name + "</Name>" + body + "</DataType>";
}

// Every SubItem is read-only with BitSize 16. The mapping defaults to "T".
std::string subItem(int subIdx, const std::string& name, const std::string& type,
                    const std::string& mapping = "T") {
  return "<SubItem><SubIdx>" + std::to_string(subIdx) + "</SubIdx><Name>" + name + "</Name><Type>" +
         type +
         "</Type><BitSize>16</BitSize><Flags><Access>ro</Access>"
         "<PdoMapping>" +
         mapping + "</PdoMapping></Flags></SubItem>";
}

std::string object(const std::string& index, const std::string& type,
                   const std::string& mapping = "T") {
  // The object's Name is its type name, which is why catalogue items read "SELF\\Value" and
  // "PING\\Here".
  return "<Object><Index>" + index + "</Index><Name>" + type + "</Name><Type>" + type +
         "</Type><Flags><Access>ro</Access><PdoMapping>" + mapping +
         "</PdoMapping></Flags>"
         "</Object>";
}

// A device whose dictionary holds `types` and `objects`, and whose Slots hold `slots`.
std::string device(const std::string& types, const std::string& objects,
                   const std::string& slots = "", const std::string& modules = "") {
  // Slots go inside Device ahead of Profile, and modules go under Descriptions/Modules. UINT is
  // always defined first, as a 16-bit type, so the leaves have a known type.
  return "<EtherCATInfo><Descriptions><Devices><Device><Name>Hostile</Name>" + slots +
         "<Profile><Dictionary><DataTypes>" + dataType("UINT", "<BitSize>16</BitSize>") + types +
         "</DataTypes><Objects>" + objects +
         "</Objects></Dictionary></Profile></Device>"
         "</Devices><Modules>" +
         modules + "</Modules></Descriptions></EtherCATInfo>";
}

// EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function that
// returns a value. A failure is reported and the model is returned as far as it got.
TESI_File prepare(const test::TempFolder& dir, const std::string& xml) {
  const fs::path file = dir.write("hostile.xml", xml);
  TESI_File slave;
  EXPECT_TRUE(slave.DecodeESI(file, dir.path()));
  slave.DeviceIndex = 0;
  EXPECT_TRUE(slave.PrepareDevice());
  return slave;
}

TEST(EsiRobustnessTest, SelfReferringTypesStopWhereTheyReferToThemselves) {
  test::TempFolder dir;
  const std::string types =
      dataType("SELF", subItem(1, "Value", "UINT") + subItem(2, "Again", "SELF")) +
      dataType("PING", subItem(1, "Pong", "PONG") + subItem(2, "Here", "UINT")) +
      dataType("PONG", subItem(1, "Ping", "PING"));
  const TESI_File slave =
      prepare(dir, device(types, object("#x2000", "SELF") + object("#x2001", "PING")));
  // SELF keeps Value and drops Again, which refers to SELF itself. PING drops Pong, whose type
  // PONG refers back to PING, and keeps Here. That leaves only the two UINT leaves.
  ASSERT_EQ(slave.COE_Objects_List.size(), 2u);
  EXPECT_EQ(slave.COE_Objects_List[0].Name, "Value");
  EXPECT_EQ(slave.COE_Objects_List[1].Name, "Here");
  ASSERT_EQ(slave.List_In_Elemnts_PDO.size(), 2u);
  EXPECT_EQ(slave.List_In_Elemnts_PDO[0].Name, "SELF\\Value");
  EXPECT_EQ(slave.List_In_Elemnts_PDO[1].Name, "PING\\Here");
}

TEST(EsiRobustnessTest, NestingDeeperThanAnyDeviceContributesNothing) {
  test::TempFolder dir;
  // Records T0 > T1 > ... > Tn-1 > UINT.
  const auto chain = [](int depth) {
    std::string types;
    for (int k = 0; k < depth; ++k) {
      // The last record's member is UINT, so chain(n) has n record levels above one leaf.
      const std::string inner = k + 1 < depth ? "T" + std::to_string(k + 1) : "UINT";
      types += dataType("T" + std::to_string(k), subItem(1, "M", inner));
    }
    return types;
  };
  // 64 levels still expand to the single leaf while 65 give nothing, so the depth limit lies
  // exactly between them.
  EXPECT_EQ(prepare(dir, device(chain(64), object("#x2000", "T0"))).COE_Objects_List.size(), 1u);
  const TESI_File deep = prepare(dir, device(chain(65), object("#x2000", "T0")));
  EXPECT_TRUE(deep.COE_Objects_List.empty());
  EXPECT_TRUE(deep.List_In_Elemnts_PDO.empty());
  // 10000 levels: no stack overflow.
  EXPECT_TRUE(prepare(dir, device(chain(10000), object("#x2000", "T0"))).COE_Objects_List.empty());
}

TEST(EsiRobustnessTest, ExponentialRecordsStayBounded) {
  test::TempFolder dir;
  // D0 has two members of D1, D1 two of D2, ... : 2^40 leaves. Once with leaves that add
  // items, once with leaves of an unknown type that add nothing.
  for (const char* leaf : {"UINT", "UNKNOWN"}) {
    std::string types;
    for (int k = 0; k < 40; ++k) {
      const std::string inner = k + 1 < 40 ? "D" + std::to_string(k + 1) : leaf;
      // Each record holds two members of the next one, so the number of leaves doubles with every
      // level.
      types += dataType("D" + std::to_string(k), subItem(1, "A", inner) + subItem(2, "B", inner));
    }
    const auto start = std::chrono::steady_clock::now();
    const TESI_File slave = prepare(dir, device(types, object("#x2000", "D0")));
    // The limit kMaxDerivedItems holds for both derived lists however many leaves the types
    // describe.
    EXPECT_LE(slave.COE_Objects_List.size(), kMaxDerivedItems) << leaf;
    EXPECT_LE(slave.List_In_Elemnts_PDO.size(), kMaxDerivedItems) << leaf;
    // Generous: only a runaway expansion (hours) could exceed it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60)) << leaf;
  }
}

TEST(EsiRobustnessTest, CountsNoDeviceHasGiveNothing) {
  test::TempFolder dir;
  const std::string types =
      dataType("HUGE",
               "<BaseType>UINT</BaseType><ArrayInfo><LBound>0</LBound>"
               "<Elements>65536</Elements></ArrayInfo>") +
      dataType("NEGATIVE",
               "<BaseType>UINT</BaseType><ArrayInfo><LBound>2147483647</LBound>"
               "<Elements>-5</Elements></ArrayInfo>") +
      dataType("LARGEST",
               "<BaseType>UINT</BaseType><ArrayInfo><LBound>2147483647</LBound>"
               "<Elements>65535</Elements></ArrayInfo>");
  // One TxPdo #x1A00 with one 8-bit entry #x6000. The slots "Too many" and "Many" default to it
  // through ModuleIdent #x1.
  const std::string module =
      "<Module><Type ModuleIdent=\"#x1\"/><Name>M</Name><TxPdo Sm=\"3\"><Index>#x1A00</Index>"
      "<Entry><Index>#x6000</Index><BitLen>8</BitLen></Entry></TxPdo></Module>";
  // Both increments are at the int maximum, written once in decimal and once as #x; the instance
  // counts are too large or negative.
  const std::string slots =
      "<Slots SlotPdoIncrement=\"2147483647\" SlotIndexIncrement=\"#x7FFFFFFF\">"
      "<Slot MaxInstances=\"70000\"><Name>Too many</Name><ModuleIdent "
      "Default=\"1\">#x1</ModuleIdent></Slot>"
      "<Slot MaxInstances=\"-3\"><Name>Negative</Name></Slot>"
      "<Slot MaxInstances=\"65000\"><Name>Many</Name><ModuleIdent "
      "Default=\"1\">#x1</ModuleIdent></Slot>"
      "<Slot MaxInstances=\"1000\"><Name>Beyond the total</Name></Slot>"
      "<Slot MaxInstances=\"2\"><Name>Last</Name></Slot></Slots>";
  const TESI_File slave =
      prepare(dir, device(types,
                          object("#x2000", "HUGE") + object("#x2001", "NEGATIVE") +
                              object("#x2002", "LARGEST", ""),
                          slots, module));
  // Only the largest array expands; its sub-indexes pass 2147483647 without overflowing.
  ASSERT_EQ(slave.COE_Objects_List.size(), 65535u);
  // 2147483647 + 65534 = 2147549181, so the sub-index is computed in a type wider than int.
  EXPECT_EQ(slave.COE_Objects_List[65534].SubIndex, "2147549181");
  // Each element is 16 bits wide, so the last one sits at 65534 × 16 = 1048544.
  EXPECT_EQ(slave.COE_Objects_List[65534].BitOffset, std::to_string(65534 * 16));
  // #x2002 has an empty PdoMapping, and the other two objects did not expand at all, so the input
  // catalogue stays empty.
  EXPECT_TRUE(slave.List_In_Elemnts_PDO.empty());

  ASSERT_EQ(slave.Slots_List.size(), 5u);
  // Expected counts per slot: 70000 and -3 give 0, 65000 is kept, the 1000 of "Beyond the total"
  // give 0 because the running total would pass the bound, and 2 is kept.
  const int counts[] = {0, 0, 65000, 0, 2};
  for (std::size_t s = 0; s < 5; ++s) {
    EXPECT_EQ(slave.Slots_List[s].MaxInstances, counts[s]) << s;
    EXPECT_EQ(slave.Slots_List[s].Select_Module.size(), static_cast<std::size_t>(counts[s]));
  }
  // 65000 + 2 instances.
  EXPECT_EQ(slave.Get_InstanceSlot_Number(), 65002);
  // 65000 module PDOs, their indexes kept to 32 bits.
  ASSERT_EQ(slave.PD_In_Slot_List.size(), 65000u);
  // 0x1A00 + 0x7FFFFFFF = 0x800019FF, which passes the int maximum but still fits in 32 unsigned
  // bits.
  EXPECT_EQ(slave.PD_In_Slot_List[1].Index, "0x800019FF");
  // 0x6000 + 0x7FFFFFFF = 0x80005FFF, the entry index shifted the same way.
  EXPECT_EQ(slave.PD_In_Slot_List[1].Entry_List[0].Index, "0x80005FFF");
}

TEST(EsiRobustnessTest, LargeAndDeeplyNestedFilesDecode) {
  test::TempFolder dir;
  // About 20 MB: many devices carrying long texts the model does not read.
  std::string xml = "<EtherCATInfo><Descriptions><Devices>";
  const std::string filler(4000, 'x');
  // 5000 devices, each with 4000 filler bytes plus tags, take the document past 20,000,000 bytes.
  for (int d = 0; d < 5000; ++d) {
    xml += "<Device><Name>D" + std::to_string(d) + "</Name><Info><Text>" + filler +
           "</Text></Info><TxPdo Sm=\"3\"><Index>#x1A00</Index><Entry><Index>#x6000</Index>"
           "<BitLen>1</BitLen><Name>In</Name></Entry></TxPdo></Device>";
  }
  xml += "</Devices></Descriptions></EtherCATInfo>";
  ASSERT_GT(xml.size(), 20'000'000u);
  TESI_File large;
  ASSERT_TRUE(large.DecodeESI(dir.write("large.xml", xml), dir.path()));
  EXPECT_EQ(large.DeviceCount(), 5000);
  // The last device is chosen, which shows that all 5000 were kept.
  large.DeviceIndex = 4999;
  EXPECT_TRUE(large.PrepareDevice());
  EXPECT_EQ(large.GetPDInputEntryNum(false), 1);

  // 200000 nested elements inside a device.
  std::string deep = "<EtherCATInfo><Descriptions><Devices><Device><Name>Deep</Name>";
  // 200000 opening tags followed by 200000 closing tags nest the a elements that deep.
  for (int k = 0; k < 200000; ++k)
    deep += "<a>";
  for (int k = 0; k < 200000; ++k)
    deep += "</a>";
  deep += "</Device></Devices></Descriptions></EtherCATInfo>";
  TESI_File nested;
  ASSERT_TRUE(nested.DecodeESI(dir.write("deep.xml", deep), dir.path()));
  // The device is still decoded with its name despite the nesting.
  EXPECT_EQ(nested.EtherCATInfo->Device(0)->Name, "Deep");
}

}  // namespace
}  // namespace quillon
