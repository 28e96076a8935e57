// The exchange array: which PDOs a device maps by default, the data of a slave line with their
// findings (conflicts, data past the end, duplicate node addresses), the check that refuses
// data past the end, automatic placement, and the I/O list.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EsiTestSupport.h"
#include "TempFolder.h"
#include "core/ethercat/ConfigurationCheck.h"
#include "core/ethercat/ExchangeArray.h"
#include "core/ethercat/ExchangeFindings.h"
#include "core/ethercat/ExchangePlacement.h"
#include "core/ethercat/IoList.h"

namespace quillon {
namespace {

// ---- default PDO assignment ----

struct DefaultCase {
  // Label printed with every failed expectation so the case can be found.
  const char* name;
  // One Sm element is written for each text, in order; the element's position in the list is its
  // SM number.
  std::vector<std::string> syncManagers;  // texts of the device's Sm elements
  // The text of the Sm attribute exactly as written, so decimal, hexadecimal and non-numeric forms
  // can all be tried.
  const char* txSm;                       // Sm attribute of the TxPdo (nullptr: none)
  const char* rxSm;
  // Whether the TxPdo is expected to be selected by default and listed as input data.
  bool txMapped;
  bool rxMapped;
};

// A PDO element of the given kind with one BOOL entry; the Sm attribute is left out when sm is
// null.
std::string pdoXml(const char* kind, const char* sm, const char* index) {
  std::string xml = std::string("<") + kind;
  if (sm) xml += std::string(" Sm=\"") + sm + "\"";
  xml += std::string("><Index>") + index + "</Index><Name>P</Name>" +
         "<Entry><Index>#x6000</Index><SubIndex>1</SubIndex><BitLen>1</BitLen><Name>E</Name>" +
         "<DataType>BOOL</DataType></Entry></" + kind + ">";
  return xml;
}

// A single-device ESI document in which every Sm shares a start address and differs only in its
// type text.
std::string deviceXml(const DefaultCase& c) {
  std::string xml =
      "<EtherCATInfo><Vendor><Id>1</Id><Name>V</Name></Vendor><Descriptions><Devices><Device>"
      "<Type ProductCode=\"#x1\" RevisionNo=\"#x1\">D</Type><Name>D</Name>";
  for (const std::string& sm : c.syncManagers)
    xml += "<Sm StartAddress=\"#x1000\">" + sm + "</Sm>";
  xml += pdoXml("TxPdo", c.txSm, "#x1A00") + pdoXml("RxPdo", c.rxSm, "#x1600");
  xml += "</Device></Devices></Descriptions></EtherCATInfo>";
  return xml;
}

// A TxPdo is mapped by default when its Sm is an Inputs SM, and an RxPdo when its Sm is an Outputs
// SM. Type text is compared without regard to case, and hexadecimal Sm numbers are accepted. When
// the SMs carry no type text, or there is no SM list, SM 3 for inputs and SM 2 for outputs still
// count.
TEST(ExchangeArrayTest, DefaultPdosFollowTheSyncManagersOfTheDevice) {
  const std::vector<std::string> mailbox{"MBoxOut", "MBoxIn", "Outputs", "Inputs"};
  const std::vector<std::string> noMailbox{"Outputs", "Inputs"};
  const std::vector<std::string> untyped{"", "", "", ""};
  const DefaultCase cases[] = {
      {"mailbox device, SM3 in and SM2 out", mailbox, "3", "2", true, true},
      {"mailbox device, PDOs on the mailbox SMs", mailbox, "1", "0", false, false},
      {"no mailbox, SM1 in and SM0 out", noMailbox, "1", "0", true, true},
      {"no mailbox, hexadecimal Sm", noMailbox, "#x1", "#x0", true, true},
      {"no mailbox, swapped", noMailbox, "0", "1", false, false},
      {"type text in lower case", {"outputs", "inputs"}, "1", "0", true, true},
      {"untyped SMs keep the 3 and 2 rule", untyped, "3", "2", true, true},
      {"untyped SMs, other numbers", untyped, "1", "0", false, false},
      {"no SM list at all", {}, "3", "2", true, true},
      {"Sm beyond the list", noMailbox, "5", "4", false, false},
      {"no Sm attribute", noMailbox, nullptr, nullptr, false, false},
      {"Sm text not a number", noMailbox, "x", "", false, false},
  };
  test::TempFolder folder;
  for (const DefaultCase& c : cases) {
    // The same file name is rewritten for each case, so every case decodes a fresh document.
    const auto file = folder.write("d.xml", deviceXml(c));
    TESI_File slave;
    ASSERT_TRUE(slave.DecodeESI(file, folder.path())) << c.name;
    // PrepareDevice works on the device chosen by DeviceIndex, so the index is set first.
    slave.DeviceIndex = 0;
    ASSERT_TRUE(slave.PrepareDevice()) << c.name;
    EXPECT_EQ(slave.TxPdo_Map.at(0).PDO_Map_Select, c.txMapped) << c.name;
    EXPECT_EQ(slave.RxPdo_Map.at(0).PDO_Map_Select, c.rxMapped) << c.name;
    EXPECT_EQ(slave.PD_In_List.size(), c.txMapped ? 1u : 0u) << c.name;
    EXPECT_EQ(slave.PD_Out_List.size(), c.rxMapped ? 1u : 0u) << c.name;
  }
}

// Only the TxPdo on SM1 (Inputs) and the RxPdo on SM0 (Outputs) are placed; the TxPdo #x1A01 on
// SM0 is left out.
TEST(ExchangeArrayTest, ModulePdosFollowTheSyncManagersOfTheDevice) {
  // A coupler without mailbox (SM0 outputs, SM1 inputs) whose module assigns its PDOs to them.
  const std::string xml =
      "<EtherCATInfo><Vendor><Id>1</Id><Name>V</Name></Vendor><Descriptions><Devices><Device>"
      "<Type ProductCode=\"#x1\" RevisionNo=\"#x1\">C</Type><Name>C</Name>"
      "<Slots><Slot MinInstances=\"1\" MaxInstances=\"1\"><Name>S</Name>"
      "<ModuleIdent Default=\"1\">#x10</ModuleIdent></Slot></Slots>"
      "<Sm>Outputs</Sm><Sm>Inputs</Sm></Device></Devices>"
      "<Modules><Module><Type ModuleIdent=\"#x10\">M</Type><Name>M</Name>" +
      pdoXml("TxPdo", "1", "#x1A00") + pdoXml("TxPdo", "0", "#x1A01") +
      pdoXml("RxPdo", "0", "#x1600") + "</Module></Modules></Descriptions></EtherCATInfo>";
  test::TempFolder folder;
  const auto file = folder.write("c.xml", xml);
  TESI_File slave;
  ASSERT_TRUE(slave.DecodeESI(file, folder.path()));
  slave.DeviceIndex = 0;
  ASSERT_TRUE(slave.PrepareDevice());
  ASSERT_EQ(slave.PD_In_Slot_List.size(), 1u);
  EXPECT_EQ(slave.PD_In_Slot_List[0].OrigIndex, "#x1A00");
  ASSERT_EQ(slave.PD_Out_Slot_List.size(), 1u);
  // Placing the module again through the slot maintenance uses the same rule.
  slave.Delete_PD_Slot(0, 0);
  ASSERT_TRUE(slave.Add_PD_Slot(0, 0, "#x10"));
  EXPECT_EQ(slave.PD_In_Slot_List.size(), 1u);
  EXPECT_EQ(slave.PD_Out_Slot_List.size(), 1u);
}

// ---- a hand-built slave line ----

// A datum given as position, start bit and length texts.
struct Place {
  // Texts, not numbers, so that empty and malformed values can be tried; an empty position or bit
  // means not placed.
  std::string position, bit, length;
};

// Each place becomes one BIT entry of index #x6000, numbered from SubIndex 1 in order.
TPD_Def pdo(const std::vector<Place>& places, const std::string& index = "#x1A00") {
  TPD_Def def;
  def.Index = def.OrigIndex = index;
  def.Name = "PDO";
  int sub = 1;
  for (const Place& p : places) {
    TPD_Entry_Def entry;
    entry.Index = entry.OrigIndex = "#x6000";
    entry.SubIndex = std::to_string(sub++);
    entry.Name = "E" + entry.SubIndex;
    entry.Datatype = "BIT";
    entry.Position = p.position;
    entry.StartBit = p.bit;
    entry.Bit_Len = p.length;
    def.Entry_List.push_back(entry);
  }
  return def;
}

// Only the position and bit of each Place are used; the object's BitLength supplies the length.
TCOE_Object coe(const std::string& access, const std::string& length, const Place& read,
                const Place& write, bool enabled = true) {
  TCOE_Object o;
  o.Enable = enabled;
  o.Index_ = "#x8000";
  o.SubIndex = "1";
  o.Name = "Setting";
  o.Type_ = "UDINT";
  o.Access = access;
  o.BitLength = length;
  o.PositionRead = read.position;
  o.BitAddressRead = read.bit;
  o.TimeRead = "100";
  o.PositionWrite = write.position;
  o.BitAddressWrite = write.bit;
  o.TimeWrite = "100";
  return o;
}

// Adds an input PDO #x1A00 and an output PDO #x1600 only when places are given for them.
TESI_File slave(const std::string& node, const std::vector<Place>& inputs,
                const std::vector<Place>& outputs = {}) {
  TESI_File s;
  s.NodeAddress = node;
  if (!inputs.empty()) s.PD_In_List.push_back(pdo(inputs));
  if (!outputs.empty()) s.PD_Out_List.push_back(pdo(outputs, "#x1600"));
  return s;
}

// Renders each conflict as "byte.bit:" followed by slave/direction/row for each datum involved,
// with slave and row counted from 1.
std::vector<std::string> conflictTexts(const ExchangeModel& model) {
  std::vector<std::string> out;
  for (const ExchangeConflict& c : model.conflicts) {
    std::string text = std::to_string(c.byte) + "." + std::to_string(c.bit) + ":";
    for (std::size_t d : c.data) {
      const ExchangeDatum& datum = model.data[d];
      text += " " + std::to_string(datum.slave + 1) + "/" + directionName(datum.direction) + "/" +
              std::to_string(datum.row + 1);
    }
    out.push_back(text);
  }
  return out;
}

using Texts = std::vector<std::string>;

// Only data that write the array (inputs and CoE reads) can conflict, and only when their bit
// ranges overlap. Reading the same bits twice, or reading bits that something writes, is no
// conflict.
TEST(ExchangeArrayTest, ConflictsAreBitsWrittenTwice) {
  struct Case {
    const char* name;
    std::vector<TESI_File> line;
    Texts conflicts;
  };
  std::vector<Case> cases;
  cases.push_back({"packed bits side by side",
                   {slave("1", {{"0", "0", "1"}, {"0", "1", "1"}, {"0", "2", "6"}})},
                   {}});
  // The 4-bit entry covers bits 0 to 3 of byte 0, so the 1-bit entry at bit 3 overlaps it.
  cases.push_back({"a bit inside a nibble",
                   {slave("1", {{"0", "0", "4"}, {"0", "3", "1"}})},
                   {"0.3: 1/input/1 1/input/2"}});
  // A 16-bit word at byte 10 also covers byte 11, where slave 2's byte sits.
  cases.push_back({"a word over the next byte",
                   {slave("1", {{"10", "0", "16"}}), slave("2", {{"11", "0", "8"}})},
                   {"11.0: 1/input/1 2/input/1"}});
  cases.push_back({"bytes side by side", {slave("1", {{"10", "0", "8"}, {"11", "0", "8"}})}, {}});
  cases.push_back({"an output reads what an input writes",
                   {slave("1", {{"5", "0", "8"}}), slave("2", {}, {{"5", "0", "8"}})},
                   {}});
  cases.push_back({"two outputs read the same byte",
                   {slave("1", {}, {{"5", "0", "8"}}), slave("2", {}, {{"5", "0", "8"}})},
                   {}});
  // Bytes 0-1, 1-2 and the upper nibble of byte 2 overlap in a chain, and one finding at 1.0 is
  // expected to list all three.
  cases.push_back({"three writers chained",
                   {slave("1", {{"0", "0", "16"}, {"1", "0", "16"}, {"2", "4", "4"}})},
                   {"1.0: 1/input/1 1/input/2 1/input/3"}});
  {
    TESI_File s = slave("1", {{"21", "0", "8"}});
    // A 16-bit CoE read at byte 20 writes into byte 21, over the input.
    s.COE_Objects_List.push_back(coe("ro", "16", {"20", "0", ""}, {}));
    cases.push_back({"a CoE read over an input", {s}, {"21.0: 1/coe-read/1 1/input/1"}});
  }
  {
    TESI_File s = slave("1", {{"21", "0", "8"}});
    s.COE_Objects_List.push_back(coe("wo", "16", {}, {"20", "0", ""}));
    cases.push_back({"a CoE write reads an input", {s}, {}});
  }
  {
    TESI_File off = slave("2", {{"0", "0", "8"}});
    off.Enable = false;
    cases.push_back({"a disabled slave takes no bits", {slave("1", {{"0", "0", "8"}}), off}, {}});
  }
  // A position of "x" or "-1", or an empty start bit, leaves the datum unplaced, so it cannot
  // clash with the byte at 0.0.
  cases.push_back(
      {"unplaced data take no bits",
       {slave("1", {{"0", "0", "8"}, {"x", "0", "8"}, {"0", "", "8"}, {"-1", "0", "8"}})},
       {}});
  for (const Case& c : cases) {
    const ExchangeModel model = buildExchangeModel(c.line);
    EXPECT_EQ(conflictTexts(model), c.conflicts) << c.name;
    EXPECT_TRUE(model.pastEnd.empty()) << c.name;
  }
}

// The array holds 2000 bytes (16000 bits); a datum past the end is reported only when it is
// placed. For example, 1999 * 8 + 0 + 8 = 16000 fits, but a start bit of 1 ends at 16001.
TEST(ExchangeArrayTest, PastTheEndAndNotPlaced) {
  struct Case {
    Place place;
    bool placed;
    bool pastEnd;
  };
  const Case cases[] = {
      {{"1999", "0", "8"}, true, false},  // exactly 16000 bits
      {{"1999", "1", "8"}, true, true},   // one more
      {{"1999", "0", "32"}, true, true},
      {{"2000", "0", "1"}, true, true},
      {{"0", "0", "16000"}, true, false},
      {{"0", "0", "16001"}, true, true},  // longer than the array
      {{"0", "0", "abc"}, true, true},    // a length that is not a number
      {{"", "0", "8"}, false, false},     // not placed: no finding
      {{"1999", "x", "32"}, false, false},
  };
  for (const Case& c : cases) {
    const std::vector<TESI_File> line{slave("1", {c.place})};
    const ExchangeModel model = buildExchangeModel(line);
    ASSERT_EQ(model.data.size(), 1u);
    const std::string name = c.place.position + "/" + c.place.bit + "/" + c.place.length;
    EXPECT_EQ(model.data[0].placed, c.placed) << name;
    EXPECT_EQ(model.pastEnd.size(), c.pastEnd ? 1u : 0u) << name;
  }
}

// "5" and "0x5" both read as address 5, so slaves 1 and 3 (indexes 0 and 2) clash. The disabled
// slave and the empty address are not counted.
TEST(ExchangeArrayTest, DuplicateNodeAddressesAndCoeData) {
  TESI_File a = slave("5", {});
  a.COE_Objects_List.push_back(coe("rw", "32", {"0", "0", ""}, {"4", "0", ""}));
  a.COE_Objects_List.push_back(coe("const", "8", {"8", "0", ""}, {}));      // not a datum
  a.COE_Objects_List.push_back(coe("ro", "8", {"9", "0", ""}, {}, false));  // disabled
  TESI_File off = slave("5", {});
  off.Enable = false;
  const std::vector<TESI_File> line{a, slave("7", {}), slave("0x5", {}), off, slave("", {})};
  const ExchangeModel model = buildExchangeModel(line);
  ASSERT_EQ(model.duplicateNodeAddresses.size(), 1u);
  EXPECT_EQ(model.duplicateNodeAddresses[0].address, 5);
  EXPECT_EQ(model.duplicateNodeAddresses[0].slaves, (std::vector<int>{0, 2}));
  // The read-write object appears once per direction.
  ASSERT_EQ(model.data.size(), 2u);
  EXPECT_EQ(model.data[0].direction, ExchangeDirection::CoeRead);
  EXPECT_EQ(model.data[1].direction, ExchangeDirection::CoeWrite);
  EXPECT_EQ(model.data[1].byte, 4);
  const ExchangeSummary summary = model.summary();
  EXPECT_EQ(summary.writerBytes, 4);
  EXPECT_EQ(summary.readerBytes, 4);
  // 2000 bytes minus 4 written by the CoE read and 4 read by the CoE write.
  EXPECT_EQ(summary.freeBytes, 1992);
  EXPECT_EQ(summary.duplicateNodeAddresses, 1);

  const MessageList messages;
  const std::string question = warningQuestion(model, messages);
  EXPECT_NE(question.find("Node Address 5 is used by the EtherCAT Master Devices List Rows 1, 3"),
            std::string::npos)
      << question;
}

TEST(ExchangeArrayTest, WarningQuestionShowsTheFirstFewFindings) {
  std::vector<TESI_File> line;
  // All eight slaves write byte 0 at node address 1, which gives one conflict listing all of them
  // and one duplicate address.
  for (int i = 0; i < 8; ++i)
    line.push_back(slave("1", {{"0", "0", "8"}}));  // one conflict and one duplicate address
  for (int i = 0; i < 8; ++i)
    line.push_back(slave(std::to_string(100 + i / 2), {}));  // four more duplicates
  const ExchangeModel model = buildExchangeModel(line);
  EXPECT_EQ(model.conflicts.size(), 1u);
  EXPECT_EQ(model.duplicateNodeAddresses.size(), 5u);
  // Six findings with a limit of 3 leave "... and 3 more".
  const std::string question = warningQuestion(model, MessageList(), 3);
  EXPECT_NE(question.find("Byte 0 Bit 0 is written by Row 1 Process Data Input Row 1, Row 2 "
                          "Process Data Input Row 1"),
            std::string::npos);
  EXPECT_NE(question.find("... and 3 more"), std::string::npos) << question;
  EXPECT_TRUE(
      question.ends_with("\n\nDo you want to save the EtherCAT Master Configuration anyway?"));
}

TEST(ExchangeArrayTest, CheckRefusesDataPastTheEnd) {
  // The second input ends at bit 1999 * 8 + 1 + 8 = 16001, so it is the first failure: slave 1,
  // row 2, last byte 1999.
  TESI_File s = slave("1", {{"0", "0", "8"}, {"1999", "1", "8"}}, {{"1999", "0", "8"}});
  EXPECT_EQ(Check_Configuration({s}), (ConfigurationCheckFailure{kMsgInputPastEnd, {1, 2, 1999}}));
  // With the input fixed, the 9-bit output from byte 1999 runs over; being on the second slave, it
  // is reported as slave 2.
  s.PD_In_List[0].Entry_List[1].StartBit = "0";
  s.PD_Out_List[0].Entry_List[0].Bit_Len = "9";
  EXPECT_EQ(Check_Configuration({slave("1", {}), s}),
            (ConfigurationCheckFailure{kMsgOutputPastEnd, {2, 1, 1999}}));
  s.PD_Out_List[0].Entry_List[0].Bit_Len = "8";
  // A 32-bit write from byte 1998 covers bytes 1998 to 2001, past the end.
  s.COE_Objects_List.push_back(coe("rw", "32", {"0", "0", ""}, {"1998", "0", ""}));
  const auto failure = Check_Configuration({s});
  ASSERT_TRUE(failure);
  EXPECT_EQ(*failure, (ConfigurationCheckFailure{kMsgCoeWritePastEnd, {1, 1, 1999}}));
  EXPECT_EQ(failure->text(MessageList()),
            "EtherCAT Master Devices List Row 1. CoE Object Row 1. Position Write Error!!! The "
            "data runs past the end of the internal array (last byte 1999)");
  const CheckFailurePlace place = checkFailurePlace(*failure);
  EXPECT_EQ(place.slave, 0);
  EXPECT_EQ(place.grid, CheckFailurePlace::Grid::Coe);
  EXPECT_EQ(place.row, 0);
  // The failure arguments count from 1, but the cell place counts from 0; column 10 is the
  // write-position column of the CoE grid.
  EXPECT_EQ(place.column, 10);
  // Conflicts are no failure of the check.
  EXPECT_EQ(Check_Configuration({slave("1", {{"0", "0", "8"}}), slave("1", {{"0", "0", "8"}})}),
            std::nullopt);
}

TEST(ExchangeArrayTest, FailurePlacesPointAtTheCell) {
  using Grid = CheckFailurePlace::Grid;
  struct Case {
    ConfigurationCheckFailure failure;
    int slave;
    Grid grid;
    int row, column;
  };
  // Each message maps its arguments to a grid, row and column; for example, node address row 3
  // becomes slave index 2.
  const Case cases[] = {
      {{kMsgNodeAddressRange, {3}}, 2, Grid::Devices, 2, 6},
      {{kMsgInputSlotStartBitRange, {1, 7}}, 0, Grid::Input, 6, 6},
      {{kMsgOutputPositionRange, {2, 1, 1999}}, 1, Grid::Output, 0, 5},
      {{kMsgCoeTimeReadRange, {1, 4}}, 0, Grid::Coe, 3, 9},
      {{kMsgCoeTimeWriteRange, {1, 4}}, 0, Grid::Coe, 3, 15},
  };
  for (const Case& c : cases) {
    const CheckFailurePlace place = checkFailurePlace(c.failure);
    EXPECT_EQ(place.slave, c.slave) << c.failure.message;
    EXPECT_EQ(place.grid, c.grid) << c.failure.message;
    EXPECT_EQ(place.row, c.row) << c.failure.message;
    EXPECT_EQ(place.column, c.column) << c.failure.message;
  }
}

// ---- placement ----

// "byte.bit" of every datum of the line, in model order.
Texts places(const std::vector<TESI_File>& line) {
  // An unplaced datum shows as "-", so positions in the list stay aligned with the model order.
  Texts out;
  for (const ExchangeDatum& d : exchangeData(line))
    out.push_back(d.placed ? std::to_string(d.byte) + "." + std::to_string(d.bit) : "-");
  return out;
}

// A mixed line: slave 1 with three bits, a 5-bit padding entry and a word in, a read-write
// CoE object of 32 bits, two bits and a byte out; slave 2 with a nibble and a byte in and two
// bits out.
std::vector<TESI_File> mixedLine() {
  // Every place is empty, so placement must assign each one.
  TESI_File a =
      slave("1", {{"", "", "1"}, {"", "", "1"}, {"", "", "1"}, {"", "", "5"}, {"", "", "16"}},
            {{"", "", "1"}, {"", "", "1"}, {"", "", "8"}});
  // An entry index of "0" marks the 5-bit entry as padding.
  a.PD_In_List[0].Entry_List[3].Index = "0";  // padding
  a.COE_Objects_List.push_back(coe("rw", "32", {}, {}));
  TESI_File b = slave("2", {{"", "", "4"}, {"", "", "8"}}, {{"", "", "2"}});
  return {a, b};
}

// Inputs pack from 0.0: three bits and 5 padding bits fill byte 0, the word takes 1-2, the CoE
// read 3-6, and slave 2's nibble and byte take 7 and 8. That makes 9 input bytes. Outputs start at
// 9: bits 9.0 and 9.1, a byte at 10, the CoE write at 11-14 and slave 2's bits at 15.
TEST(ExchangeArrayTest, PlacementPacksBitsAlignsBytesAndSeparatesInputsFromOutputs) {
  std::vector<TESI_File> line = mixedLine();
  const PlacementResult result = placeExchangeData(line);
  ASSERT_TRUE(result.fits);
  EXPECT_EQ(result.placed, 13);
  // Slave 1: inputs, outputs, CoE read, CoE write; slave 2: inputs, outputs.
  EXPECT_EQ(places(line), (Texts{"0.0", "0.1", "0.2", "0.3", "1.0",  // inputs
                                 "9.0", "9.1", "10.0",               // outputs
                                 "3.0", "11.0",                      // CoE read, write
                                 "7.0", "8.0",                       // slave 2 inputs
                                 "15.0"}));                          // slave 2 outputs
  EXPECT_EQ(result.inputBytes, 9);
  EXPECT_EQ(result.firstOutputByte, 9);
  EXPECT_EQ(result.lastOutputByte, 15);
  EXPECT_FALSE(buildExchangeModel(line).hasFindings());
  EXPECT_EQ(Check_Configuration(line), std::nullopt);
  // Placement writes the chosen positions back into the line as text.
  EXPECT_EQ(line[0].COE_Objects_List[0].PositionRead, "3");
  EXPECT_EQ(line[0].COE_Objects_List[0].BitAddressWrite, "0");
}

// With keepFilled left at its default, filled positions stay and new data avoid the bytes they
// occupy. A partly used byte is not shared, so the next bit goes to 1.0 rather than 0.1.
TEST(ExchangeArrayTest, PlacementKeepsFilledPositionsOrPlacesEverythingAgain) {
  std::vector<TESI_File> line = mixedLine();
  // Slave 2's byte already sits at byte 0; slave 1's first bit at byte 40.
  line[1].PD_In_List[0].Entry_List[1].Position = "0";
  line[1].PD_In_List[0].Entry_List[1].StartBit = "0";
  line[0].PD_In_List[0].Entry_List[0].Position = "40";
  line[0].PD_In_List[0].Entry_List[0].StartBit = "0";
  std::vector<TESI_File> kept = line;
  ASSERT_TRUE(placeExchangeData(kept).fits);
  Texts p = places(kept);
  EXPECT_EQ(p[0], "40.0");
  EXPECT_EQ(p[1], "1.0") << "byte 0 is taken";
  EXPECT_EQ(p[11], "0.0");
  // Outputs begin after the highest written byte, 40, so they start at 41.
  EXPECT_EQ(p[5], "41.0") << "outputs after every written datum";
  EXPECT_FALSE(buildExchangeModel(kept).hasFindings());

  std::vector<TESI_File> again = line;
  // With keepFilled off, the filled positions are ignored and the result equals placing a fresh
  // line.
  PlacementOptions all;
  all.keepFilled = false;
  ASSERT_TRUE(placeExchangeData(again, all).fits);
  EXPECT_EQ(places(again), places([] {
              std::vector<TESI_File> fresh = mixedLine();
              placeExchangeData(fresh);
              return fresh;
            }()));

  // Only slave 2, from chosen first bytes.
  std::vector<TESI_File> one = mixedLine();
  // Only slave index 1 is placed, with inputs from byte 100 and outputs from byte 200; slave 1's
  // data stay unplaced.
  PlacementOptions second;
  second.slave = 1;
  second.inputsFrom = 100;
  second.outputsFrom = 200;
  const PlacementResult result = placeExchangeData(one, second);
  EXPECT_EQ(result.placed, 3);
  EXPECT_EQ(places(one),
            (Texts{"-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "100.0", "101.0", "200.0"}));
}

TEST(ExchangeArrayTest, PlacementThatDoesNotFitPlacesNothing) {
  // 1000 words of 16 bits fill all 2000 bytes, so the extra input byte and the output byte are
  // both missing.
  std::vector<Place> words(1000, Place{"", "", "16"});  // the whole array
  words.push_back({"", "", "8"});
  std::vector<TESI_File> line{slave("1", words, {{"", "", "1"}})};
  const PlacementResult result = placeExchangeData(line);
  EXPECT_FALSE(result.fits);
  EXPECT_EQ(result.missingBytes, 2);  // the last input byte and the output byte
  // When the data do not fit, placement is all or nothing.
  EXPECT_EQ(result.placed, 0);
  for (const std::string& p : places(line))
    EXPECT_EQ(p, "-");

  // A length that is not a number is left without a place.
  std::vector<TESI_File> odd{slave("1", {{"", "", "x"}, {"", "", "8"}})};
  // A non-numeric length is skipped and counted, while the rest are still placed.
  const PlacementResult skipped = placeExchangeData(odd);
  EXPECT_EQ(skipped.placed, 1);
  EXPECT_EQ(skipped.skipped, 1);
  EXPECT_EQ(places(odd), (Texts{"-", "0.0"}));
}

// ---- I/O list ----

TEST(ExchangeArrayTest, IoListHasOneRowPerPlacedDatum) {
  std::vector<TESI_File> line = mixedLine();
  line[0].Mnemonic = "Drive, \"left\"";
  line[0].PD_In_List[0].Entry_List[0].Mnemonic = "Start";
  placeExchangeData(line);
  // Clearing the position after placement removes slave 2's output from the list: 13 data minus 1
  // leaves 12 rows.
  line[1].PD_Out_List[0].Entry_List[0].Position = "";  // no longer placed
  const std::vector<IoListRow> rows = buildIoList(line);
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[0], (IoListRow{"1", "1", "", "Drive, \"left\"", "", "input", "#x1A00", "PDO",
                                "#x6000", "1", "E1", "BIT", "1", "0", "0", "Start"}));
  // Row 8 follows the 5 inputs and 3 outputs of slave 1; CoE rows have no PDO index or name, and
  // they take their length from BitLength.
  EXPECT_EQ(rows[8], (IoListRow{"1", "1", "", "Drive, \"left\"", "", "coe-read", "", "", "#x8000",
                                "1", "Setting", "UDINT", "32", "3", "0", ""}));
  EXPECT_EQ(rows[9][5], "coe-write");
  const std::string csv = ioListCsv(rows);
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
            "slave,node_address,device,slave_mnemonic,slot,direction,pdo_index,pdo_name,index,"
            "subindex,name,datatype,bit_length,byte,bit,mnemonic");
  // A field with a comma or quotes is enclosed in quotes with its inner quotes doubled, and rows
  // end in CRLF.
  EXPECT_NE(csv.find("\r\n1,1,,\"Drive, \"\"left\"\"\",,input,#x1A00,PDO,#x6000,1,E1,BIT,1,0,0,"
                     "Start\r\n"),
            std::string::npos);
  EXPECT_EQ(ioListCsv({}), csv.substr(0, csv.find("\r\n") + 2)) << "header only";
  // A line break inside a field also forces quotes.
  EXPECT_EQ(csvField("a\nb"), "\"a\nb\"");
}

// Module data name their slot as "1.1: " followed by the selected module's name.
TEST(ExchangeArrayTest, IoListNamesTheSlotOfModuleData) {
  TESI_File s = test::preparedFixture("modular.xml", 0);
  ASSERT_FALSE(s.PD_In_Slot_List.empty());
  s.NodeAddress = "1";
  std::vector<TESI_File> line{s};
  ASSERT_TRUE(placeExchangeData(line).fits);
  const std::vector<IoListRow> rows = buildIoList(line);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0][4], "1.1: " + line[0].Slots_List[0].Select_Module[0].Name);
}

}  // namespace
}  // namespace quillon
