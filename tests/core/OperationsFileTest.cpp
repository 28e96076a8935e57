/*
 * Checks the writer of the updater's XML operation file. operationsFileText renders an
 * UpdateOperations as an Ethernet_Update document, and Compile_XML_Parameter_New_Boot saves that
 * text. childrenOf flattens an element into name and text pairs, and operation builds the expected
 * pairs of one Operation, so a whole table compares in one EXPECT_EQ. The parameterised test runs
 * every update choice with Read Back on and off.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "TempFolder.h"
#include "core/files/AtomicFile.h"
#include "core/update/EchoProbe.h"
#include "core/update/OperationsFile.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using Elements = std::vector<std::pair<std::string, std::string>>;

// The element names and texts of `node`'s children, in order; a child that has children of
// its own is listed with the text "<n children>".
Elements childrenOf(pugi::xml_node node) {
  Elements out;
  for (pugi::xml_node child : node.children()) {
    EXPECT_EQ(child.type(), pugi::node_element) << "only elements, no comments or text";
    EXPECT_TRUE(child.attributes().empty()) << child.name() << " has attributes";
    // An element whose first child is an element is shown by its child count rather than recursed
    // into. An empty element has a null first child and falls through to the text branch with an
    // empty string.
    if (child.first_child().type() == pugi::node_element) {
      out.emplace_back(
          child.name(),
          "<" + std::to_string(std::distance(child.begin(), child.end())) + " children>");
    } else {
      out.emplace_back(child.name(), child.text().get());
    }
  }
  return out;
}

// One Operation as the updater expects it.
Elements operation(const std::string& file, const std::string& start, const std::string& bank,
                   const std::string& readBack, const std::string& writeCss,
                   const std::string& goToApp) {
  // Only six fields vary; the order of the list matters because Elements compare as a vector.
  return {{"Ope_Protection_Enabled", ""},
          {"Ope_GoToBoot_Before", "0"},
          {"Ope_GoToApp_Before", "0"},
          {"Ope_IP_Address", ""},
          {"Ope_Port", "2008"},
          {"Ope_Port_Sec", "2007"},
          {"Ope_Erase_Memory", "0"},
          {"Ope_FileName", file},
          {"Ope_Start_Address", start},
          {"Ope_Memory_Type", "0"},
          {"Ope_Bank_Type", bank},
          {"Ope_Read_Back", readBack},
          {"Ope_Write_CSS", writeCss},
          {"Ope_Address_CSS", "0x07A00"},
          {"Ope_Command_CSS", "0x02"},
          {"Ope_Write_Internal_Data", "0"},
          {"Ope_WID_Address", "0x07810"},
          {"Ope_WID_Command", "0x02"},
          {"Ope_WID_Data", "0x00, 0x00, 0x00, 0x01"},
          {"Ope_GoToApp_After", goToApp}};
}

struct ChoiceCase {
  int choice;
  bool readBack;
  // Per operation: which one ("fw", "b1", "b2") and its Ope_GoToApp_After.
  std::vector<std::pair<std::string, std::string>> operations;
};

class OperationsFileChoices : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(OperationsFileChoices, WritesExactlyTheTables) {
  const ChoiceCase& c = GetParam();
  UpdateOperations ops;
  ops.ipAddress = "10.0.0.7";
  ops.choice = c.choice;
  ops.readBack = c.readBack;
  ops.masterDir = "/opt/quillon/MASTER";
  ops.projectPath = "/opt/quillon/PROJECTS/Line1";
  const std::string text = operationsFileText(ops);
  // rfind at position 0 is a starts-with test: the text must open with the root element, with
  // nothing before it.
  ASSERT_EQ(text.rfind("<Ethernet_Update>", 0), 0u) << "no XML declaration";

  pugi::xml_document doc;
  // load_string must succeed; malformed text stops the case before any node checks.
  ASSERT_TRUE(doc.load_string(text.c_str()));
  const pugi::xml_node root = doc.first_child();
  ASSERT_STREQ(root.name(), "Ethernet_Update");
  const Elements head = {{"Version", "1000"},
                         {"Title", "Velmora - SWX9T40 Ethernet Update"},
                         {"IP_Address_Dev", "10.0.0.7"},
                         {"Application_Port", "10000"},
                         {"Boot_Port", "2008"},
                         {"Boot_Port_Sec", "2007"},
                         {"Address_Protection", "0x07800"},
                         {"Protections", "<1 children>"},
                         {"Operations", "<" + std::to_string(c.operations.size()) + " children>"}};
  EXPECT_EQ(childrenOf(root), head);
  // The protection list holds a single fixed entry.
  EXPECT_EQ(childrenOf(root.child("Protections")), (Elements{{"Protection", "0x3D1"}}));

  // The Read Back setting is the same for every operation of a case.
  const std::string rb = c.readBack ? "1" : "0";
  std::vector<Elements> expected;
  // Firmware comes from masterDir, uses bank type 1 and writes the CSS. Both banks come from
  // projectPath/bin, use bank type 2 and skip the CSS write.
  for (const auto& [which, goToApp] : c.operations) {
    if (which == "fw") {
      expected.push_back(
          operation("/opt/quillon/MASTER/SimX9T40.sim", "0x8000", "1", rb, "1", goToApp));
    } else if (which == "b1") {
      expected.push_back(
          operation("/opt/quillon/PROJECTS/Line1/bin/bank1.bin", "0x07000", "2", rb, "0", goToApp));
    } else {
      expected.push_back(
          operation("/opt/quillon/PROJECTS/Line1/bin/bank2.bin", "0x80000", "2", rb, "0", goToApp));
    }
  }
  std::vector<Elements> actual;
  for (pugi::xml_node op : root.child("Operations").children()) {
    EXPECT_STREQ(op.name(), "Operation");
    actual.push_back(childrenOf(op));
  }
  // ASSERT on the size first, so the loop below never indexes past either vector.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i], expected[i]) << "operation " << i;
  }
}

// In each row only the last operation carries Ope_GoToApp_After 1.
INSTANTIATE_TEST_SUITE_P(
    AllChoices, OperationsFileChoices,
    ::testing::Values(
        ChoiceCase{kUpdateFirmwareAndConfiguration, true, {{"fw", "0"}, {"b1", "0"}, {"b2", "1"}}},
        ChoiceCase{kUpdateFirmware, true, {{"fw", "1"}}},
        ChoiceCase{kUpdateConfiguration, true, {{"b1", "0"}, {"b2", "1"}}},
        // Read Back cleared: every Ope_Read_Back is "0".
        ChoiceCase{kUpdateFirmwareAndConfiguration, false, {{"fw", "0"}, {"b1", "0"}, {"b2", "1"}}},
        ChoiceCase{kUpdateFirmware, false, {{"fw", "1"}}},
        ChoiceCase{kUpdateConfiguration, false, {{"b1", "0"}, {"b2", "1"}}}));

TEST(OperationsFile, AddressIsJoinedAsTyped) {
  // Parts are joined with dots as they are, without trimming.
  EXPECT_EQ(joinAddressParts({"10", "0", "0", "7"}), "10.0.0.7");
  // A blank typed in a box stays in the joined text.
  EXPECT_EQ(joinAddressParts({" 10", "0", "0", "7"}), " 10.0.0.7");
  UpdateOperations ops;
  ops.ipAddress = joinAddressParts({" 10", "0", "0", "7"});
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(operationsFileText(ops).c_str()));
  EXPECT_STREQ(doc.child("Ethernet_Update").child("IP_Address_Dev").text().get(), " 10.0.0.7");
}

TEST(OperationsFile, ReplacesTheFileAndKeepsItWhenTheSaveFails) {
  test::TempFolder dir;
  const fs::path file = dir / "Ethernet_Update.xml";
  dir.write("Ethernet_Update.xml", "old");
  UpdateOperations ops;
  ops.ipAddress = "192.168.2.205";
  // The existing file holding old is replaced, and its bytes equal operationsFileText exactly.
  ASSERT_TRUE(Compile_XML_Parameter_New_Boot(file, ops));
  EXPECT_EQ(test::readFile(file), operationsFileText(ops));

  // A program folder that is not a folder: the save fails with a reason, nothing is left.
  const fs::path blocker = dir.write("not_a_folder", "x");
  // A regular file used as the parent folder makes the save fail. The error text is filled, and
  // the blocking file keeps its content.
  std::string error;
  EXPECT_FALSE(Compile_XML_Parameter_New_Boot(blocker / "Ethernet_Update.xml", ops, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(test::readFile(blocker), "x");
}

TEST(OperationsFile, UpdaterLiesBesideTheProgram) {
  // The updater's name is appended to the program folder.
  EXPECT_EQ(updaterPath("/opt/q"), fs::path("/opt/q/Ethernet_Update"));
}

}  // namespace
}  // namespace quillon
