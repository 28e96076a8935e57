#include <string>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "core/parameters/ParGenDocument.h"
#include "core/text/Flags.h"

namespace quillon {
namespace {

const std::filesystem::path kFixtures = QUILLON_FIXTURES_DIR;

// A document with the elements given, inside Par_Gen.
std::string document(const std::string& children) {
  return "<Par_Gen>" + children + "</Par_Gen><!--SW_VERSION = 1.009-->";
}

TEST(ParGenDocument, DefaultsAreWrittenExactlyAndReadBack) {
  // No declaration, children in their fixed order, the comment after the root.
  const std::string golden = test::readFile(kFixtures / "pargen" / "defaults.xml");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(parGenDocument(ParGenParameters{}), golden);
  EXPECT_EQ(golden.rfind("<Par_Gen>", 0), 0u);

  // A project without the file reads the defaults, and saving them writes the same bytes.
  test::TempFolder project;
  const ParGenParameters missing = readParGen(project / "ParGen.xml");
  EXPECT_EQ(missing, ParGenParameters{});
  EXPECT_EQ(missing.Eth_Conn_Device_Name, "");
  ASSERT_TRUE(writeParGen(project / "ParGen.xml", missing));
  EXPECT_EQ(test::readFile(project / "ParGen.xml"), golden);
  EXPECT_EQ(readParGen(project / "ParGen.xml"), ParGenParameters{});
}

TEST(ParGenDocument, EveryValueSurvivesARoundTrip) {
  ParGenParameters p;
  p.Eth_Conn_Device_Name = "gw <1> & \"line\" \xC3\xA9";
  p.Eth_Conn_DHCP_Cable = "1";
  p.Eth_Conn_Enable_DNS = "1";
  p.Eth_Conn_Primary_DNS = {"1", "2", "3", "4"};
  p.Eth_Conn_Secondary_DNS = {"300", "abc", " 7", ""};  // numbers are written as typed
  p.ETHERCAT_MASTER_CLEAR_DATA_ON_FAULT = "1";
  p.ETHERCAT_MASTER_AUTO_RESET_ON_FAILS = "1";
  p.PROFINET_IP = {"10", "0", "0", "7"};
  p.PROFINET_SM = {"255", "255", "0", "0"};
  p.PROFINET_GAT = {"10", "0", "0", "1"};
  p.PROFINET_EN_GAT = "1";
  p.PROFINET_PORT = "502";
  p.PROFINET_NAME_STA = "";
  p.PROFINET_NB_IN = "100";
  p.PROFINET_NB_OUT = "20";
  p.PROFINET_ENABLE_DIAGNOSTIC = "1";
  p.PROFINET_DIAGNOSTIC_ADDRESS = "12";
  p.PROFINET_CLEAR_DATA = "1";
  EXPECT_EQ(parseParGen(parGenDocument(p)), p);

  // A value of blanks only stays a value.
  ParGenParameters blank;
  blank.Eth_Conn_Device_Name = " ";
  EXPECT_EQ(parseParGen(parGenDocument(blank)).Eth_Conn_Device_Name, " ");
}

TEST(ParGenDocument, FlagsAreTrueOnlyForExactlyOne) {
  for (const char* text : {"true", " 1", "1 ", "01", "TRUE", "", "yes"}) {
    SCOPED_TRACE(text);
    const ParGenParameters p = parseParGen(document(std::string("<Eth_Conn_DHCP_Cable>") + text +
                                                    "</Eth_Conn_DHCP_Cable><PROFINET_EN_GAT>" +
                                                    text + "</PROFINET_EN_GAT>"));
    EXPECT_FALSE(isDocumentFlag(p.Eth_Conn_DHCP_Cable));
    EXPECT_FALSE(isDocumentFlag(p.PROFINET_EN_GAT));
    // Written back, such a flag is "0": the document only ever holds "1" or "0".
    const std::string written = parGenDocument(p);
    EXPECT_NE(written.find("<Eth_Conn_DHCP_Cable>0</Eth_Conn_DHCP_Cable>"), std::string::npos);
    EXPECT_NE(written.find("<PROFINET_EN_GAT>0</PROFINET_EN_GAT>"), std::string::npos);
  }
  EXPECT_TRUE(isDocumentFlag(
      parseParGen(document("<PROFINET_EN_GAT>1</PROFINET_EN_GAT>")).PROFINET_EN_GAT));
}

TEST(ParGenDocument, LegacyClearDataElementIsReadAndDropped) {
  struct Case {
    const char* children;
    const char* editor;  // what the editor's check box shows
    bool image;          // the image builder's flag
  };
  const Case cases[] = {
      {"<PROFINET_ETHERCAT_CLEAR_DATA>1</PROFINET_ETHERCAT_CLEAR_DATA>", "1", true},
      {"<ETHERCAT_MASTER_CLEAR_DATA_ON_FAULT>0</ETHERCAT_MASTER_CLEAR_DATA_ON_FAULT>"
       "<PROFINET_ETHERCAT_CLEAR_DATA>1</PROFINET_ETHERCAT_CLEAR_DATA>",
       "0", true},
      {"<PROFINET_ETHERCAT_CLEAR_DATA>1</PROFINET_ETHERCAT_CLEAR_DATA>"
       "<ETHERCAT_MASTER_CLEAR_DATA_ON_FAULT>1</ETHERCAT_MASTER_CLEAR_DATA_ON_FAULT>",
       "1", true},
      {"<PROFINET_ETHERCAT_CLEAR_DATA>0</PROFINET_ETHERCAT_CLEAR_DATA>", "0", false},
      {"", "0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.children);
    const ParGenParameters p = parseParGen(document(c.children));
    EXPECT_EQ(p.ETHERCAT_MASTER_CLEAR_DATA_ON_FAULT, c.editor);
    EXPECT_EQ(etherCatClearDataOnFault(p), c.image);
    const std::string written = parGenDocument(p);
    EXPECT_EQ(written.find("PROFINET_ETHERCAT_CLEAR_DATA"), std::string::npos);
    EXPECT_NE(written.find(std::string("<ETHERCAT_MASTER_CLEAR_DATA_ON_FAULT>") + c.editor + "<"),
              std::string::npos);
  }
}

TEST(ParGenDocument, OrderDoesNotMatterAndExtrasDisappear) {
  ParGenParameters expected;
  expected.PROFINET_PORT = "502";
  expected.PROFINET_NAME_STA = "line2";
  expected.PROFINET_IP[3] = "9";
  // Reversed order, an unknown element, a second PROFINET_PORT (the first one counts), a
  // comment inside a value and attributes nobody reads.
  const std::string text =
      "<Par_Gen kind=\"x\"><Unknown>1</Unknown><PROFINET_NAME_STA>line2</PROFINET_NAME_STA>"
      "<PROFINET_PORT a=\"1\">5<!-- n -->02</PROFINET_PORT><PROFINET_PORT>9</PROFINET_PORT>"
      "<PROFINET_IP4>9</PROFINET_IP4></Par_Gen>";
  const ParGenParameters p = parseParGen(text);
  EXPECT_EQ(p, expected);
  EXPECT_EQ(parGenDocument(p), parGenDocument(expected));
  EXPECT_EQ(parGenDocument(p).find("Unknown"), std::string::npos);

  // Written by another tool: a byte-order mark, a declaration, a comment and line breaks.
  EXPECT_EQ(parseParGen("\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- c -->\n<Par_Gen>\n"
                        "  <PROFINET_PORT>502</PROFINET_PORT>\n</Par_Gen>\n")
                .PROFINET_PORT,
            "502");

  // The root is taken by position, not by name; a declaration before it is fine.
  EXPECT_EQ(parseParGen("<?xml version=\"1.0\"?><Other><PROFINET_PORT>502</PROFINET_PORT>"
                        "<PROFINET_NAME_STA>line2</PROFINET_NAME_STA><PROFINET_IP4>9</PROFINET_IP4>"
                        "</Other>"),
            expected);
}

TEST(ParGenDocument, UnusableDocumentsGiveTheDefaults) {
  std::string deep;
  for (int i = 0; i < 100000; ++i)
    deep += "<a>";
  const char* texts[] = {
      "",
      "not xml at all",
      "\xFF\xFE\x00<\x00",
      "<Par_Gen><PROFINET_PORT>502</PROFINET_PORT>",                    // truncated
      "<Other/><Par_Gen><PROFINET_PORT>502</PROFINET_PORT></Par_Gen>",  // another first node
      "<Par_Gen>just text</Par_Gen>",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(parseParGen(text), ParGenParameters{});
  }
  EXPECT_EQ(parseParGen(std::string("<Par_Gen>\0</Par_Gen>", 20)), ParGenParameters{});
  EXPECT_EQ(parseParGen(deep), ParGenParameters{});

  test::TempFolder project;
  std::filesystem::create_directories(project / "ParGen.xml");  // a folder, not a file
  EXPECT_EQ(readParGen(project / "ParGen.xml"), ParGenParameters{});
}

TEST(ParGenDocument, FailedWriteIsReportedAndKeepsTheOldFile) {
  test::TempFolder project;
  std::string error;
  EXPECT_FALSE(writeParGen(project / "missing" / "ParGen.xml", {}, &error));
  EXPECT_FALSE(error.empty());

  const auto file = project.write("ParGen.xml", "old");
  std::filesystem::permissions(
      project.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const bool written = writeParGen(file, {}, &error);
  std::filesystem::permissions(project.path(), std::filesystem::perms::owner_all);
  if (::geteuid() != 0) {  // root writes into read-only folders
    EXPECT_FALSE(written);
    EXPECT_EQ(test::readFile(file), "old");
  }
}

}  // namespace
}  // namespace quillon
