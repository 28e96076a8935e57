/*
 * Tests the GSDML device description generated from a project's ParGen parameters. Text is parsed
 * into elements, reduced to GsdmlParameters, rendered to bytes by gsdmlDocument and written by
 * Write_GSDML_File. Outputs are compared byte for byte with golden fixtures, parsed back with
 * pugixml to check attributes and escaping, and matched in structure against a published V2.31
 * device file. The file-name helpers are checked for how a user part joins the fixed name and
 * which parts are refused.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "TempFolder.h"
#include "core/parameters/ParGenDocument.h"
#include "core/profinet/GsdmlDocument.h"
#include "core/profinet/GsdmlFileName.h"
#include "core/text/Utf8.h"

namespace quillon {
namespace {

// Both folders come from macros set by the build, so the tests find their files from any working
// directory.
const std::filesystem::path kFixtures = QUILLON_FIXTURES_DIR;
const std::filesystem::path kTestData = QUILLON_TESTDATA_DIR;

// The parameters a project's ParGen.xml text gives the generator.
GsdmlParameters fromDocument(const std::string& text) {
  // Runs the same element parser and conversion on in-memory text, so cases need no file on disk.
  return gsdmlParametersOf(parseParGenElements(text));
}

// Returns the first DataItem under any ModuleItem's IOData Input or Output. When nothing matches,
// the node is empty and its attributes read as empty text, so a missing item fails the comparison
// without crashing.
pugi::xml_node dataItem(const pugi::xml_document& d, const char* direction) {
  return d.select_node((std::string("//ModuleItem//IOData/") + direction + "/DataItem").c_str())
      .node();
}

pugi::xml_node accessPoint(const pugi::xml_document& d) {
  return d.select_node("//DeviceAccessPointItem").node();
}

TEST(GsdmlDocument, MatchesTheGoldenFiles) {
  // A project saved with the editor's defaults.
  test::TempFolder project;
  // Writes the parameters with the editor's defaults. The generated text must then equal the
  // fixture byte for byte.
  ASSERT_TRUE(writeParGen(project / "ParGen.xml", ParGenParameters{}));
  const std::string golden = test::readFile(kFixtures / "gsdml" / "editor-defaults.xml");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(gsdmlDocument(Load_Profinet_Param(project / "ParGen.xml")), golden);

  // 100 bytes to the gateway, 20 from it, a blank name of station.
  ParGenParameters p;
  p.PROFINET_NB_IN = "100";
  p.PROFINET_NB_OUT = "20";
  // A name of spaces only counts as blank, so the golden file carries the SERIAL fallback.
  p.PROFINET_NAME_STA = "   ";
  ASSERT_TRUE(writeParGen(project / "ParGen.xml", p));
  const std::filesystem::path target = project / "out.xml";
  ASSERT_TRUE(Write_GSDML_File(target, project / "ParGen.xml"));
  EXPECT_EQ(test::readFile(target), test::readFile(kFixtures / "gsdml" / "in100-out20-serial.xml"));
}

TEST(GsdmlDocument, LengthsCrossAndNameFallsBackToSerial) {
  pugi::xml_document d;
  const std::string bytes = gsdmlDocument(
      fromDocument("<Par_Gen><PROFINET_NB_IN>100</PROFINET_NB_IN><PROFINET_NB_OUT>20"
                   "</PROFINET_NB_OUT><PROFINET_NAME_STA></PROFINET_NAME_STA></Par_Gen>"));
  ASSERT_TRUE(d.load_string(bytes.c_str()));
  // The lengths cross over: PROFINET_NB_OUT gives the Input length (20) and PROFINET_NB_IN gives
  // the Output length (100).
  EXPECT_STREQ(dataItem(d, "Input").attribute("Length").value(), "20");
  EXPECT_STREQ(dataItem(d, "Output").attribute("Length").value(), "100");
  EXPECT_STREQ(accessPoint(d).attribute("ImplementationType").value(), "SERIAL");
  EXPECT_STREQ(accessPoint(d).attribute("DNS_CompatibleName").value(), "SERIAL");
}

TEST(GsdmlDocument, ParameterDefaults) {
  struct Case {
    const char* document;
    GsdmlParameters expected;
  };
  // GsdmlParameters holds the value from PROFINET_NB_OUT, then PROFINET_NB_IN, then the name. Text
  // that is empty, non-numeric or whitespace-only falls back to 1438 or SERIAL. "$10" reads as 16
  // and "-5" stays -5.
  const Case cases[] = {
      {"", {1438, 1438, "SERIAL"}},
      {"not xml", {1438, 1438, "SERIAL"}},
      {"<Par_Gen/>", {1438, 1438, "SERIAL"}},  // the generator's own default, not the editor's
      {"<Par_Gen><PROFINET_NB_IN>abc</PROFINET_NB_IN><PROFINET_NB_OUT></PROFINET_NB_OUT>"
       "<PROFINET_NAME_STA> \t </PROFINET_NAME_STA></Par_Gen>",
       {1438, 1438, "SERIAL"}},
      // Sizes as read, without range check; the name not trimmed.
      {"<Par_Gen><PROFINET_NB_IN>$10</PROFINET_NB_IN><PROFINET_NB_OUT>-5</PROFINET_NB_OUT>"
       "<PROFINET_NAME_STA> io-1 </PROFINET_NAME_STA></Par_Gen>",
       {-5, 16, " io-1 "}},
      {"<Par_Gen><PROFINET_NB_OUT>99999</PROFINET_NB_OUT></Par_Gen>", {99999, 1438, "SERIAL"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    EXPECT_EQ(fromDocument(c.document), c.expected);
  }
  test::TempFolder project;
  // With no ParGen.xml in the folder, loading gives a default-constructed GsdmlParameters.
  EXPECT_EQ(Load_Profinet_Param(project / "ParGen.xml"), (GsdmlParameters{}));
}

TEST(GsdmlDocument, StationNameIsEscapedSoTheFileStaysWellFormed) {
  // These names hold markup characters, entity-like text, a CDATA end marker, a tab and UTF-8
  // letters. Each must read back unchanged. A tab only survives if written as a character
  // reference, because the parser turns literal whitespace in attributes into spaces.
  for (const std::string& name :
       {std::string("a&b<c>\"d'e"), std::string("&amp;"), std::string("]]>--"),
        std::string("tab\there"), std::string("\xC3\xA9l\xC3\xA8ve")}) {
    SCOPED_TRACE(name);
    const std::string bytes = gsdmlDocument({1, 2, name});
    pugi::xml_document d;
    ASSERT_TRUE(d.load_string(bytes.c_str()));
    EXPECT_EQ(accessPoint(d).attribute("ImplementationType").value(), name);
    EXPECT_EQ(accessPoint(d).attribute("DNS_CompatibleName").value(), name);
  }
  // Characters XML cannot hold at all, and bytes that are not UTF-8, become U+FFFD.
  const std::string bytes = gsdmlDocument({1, 2,
                                           std::string("a\x01"
                                                       "b\xFF",
                                                       4)});
  // Sanitizing the output changes nothing, which shows the whole file is already valid UTF-8.
  EXPECT_EQ(sanitizeUtf8(bytes), bytes);
  pugi::xml_document d;
  ASSERT_TRUE(d.load_string(bytes.c_str()));
  // Each bad unit becomes EF BF BD, the UTF-8 encoding of U+FFFD.
  EXPECT_STREQ(accessPoint(d).attribute("ImplementationType").value(),
               "a\xEF\xBF\xBD"
               "b\xEF\xBF\xBD");
}

TEST(GsdmlDocument, FileFormAndStructureOfRealDeviceFiles) {
  const std::string bytes = gsdmlDocument({});
  // The file starts with a UTF-8 byte order mark and the declaration, and ends with CRLF.
  ASSERT_EQ(bytes.rfind("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  for (std::size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1)) {
    // The first line feed follows the declaration, so i - 1 never underflows. Every line end must
    // be CRLF.
    ASSERT_EQ(bytes[i - 1], '\r') << "at byte " << i;
  }

  pugi::xml_document ours;
  ASSERT_TRUE(ours.load_string(bytes.c_str()));
  const pugi::xml_node root = ours.document_element();
  // The same root, namespaces and profile header as a published V2.31 device file.
  const std::filesystem::path real = kTestData / "gsdml" / "GSDML-V2.31-ABB-FENA-20140901.xml";
  pugi::xml_document theirs;
  ASSERT_TRUE(theirs.load_file(real.c_str())) << real;
  const pugi::xml_node theirRoot = theirs.document_element();
  EXPECT_STREQ(root.name(), theirRoot.name());
  for (const char* attribute : {"xmlns", "xmlns:xsi"}) {
    EXPECT_STREQ(root.attribute(attribute).value(), theirRoot.attribute(attribute).value());
  }
  const std::string location = root.attribute("xsi:schemaLocation").value();
  const std::string theirLocation = theirRoot.attribute("xsi:schemaLocation").value();
  // schemaLocation holds a namespace and a path separated by a space. The namespaces must match,
  // and the path must point to the relative xsd below.
  EXPECT_EQ(location.substr(0, location.find(' ')),
            theirLocation.substr(0, theirLocation.find(' ')));
  EXPECT_EQ(location.substr(location.find(' ')), " ..\\xsd\\GSDML-DeviceProfile-v2.31.xsd");
  // Collects every leaf element under ProfileHeader as name=text; pairs in document order, so a
  // reordered or changed header field shows up.
  const auto header = [](const pugi::xml_node r) {
    std::string text;
    for (const pugi::xpath_node n : r.child("ProfileHeader").select_nodes(".//*[not(*)]")) {
      text += std::string(n.node().name()) + "=" + n.node().text().get() + ";";
    }
    return text;
  };
  EXPECT_EQ(header(root), header(theirRoot));
  std::vector<std::string> body, theirBody;
  for (const pugi::xml_node n : root.child("ProfileBody").children())
    body.push_back(n.name());
  for (const pugi::xml_node n : theirRoot.child("ProfileBody").children()) {
    theirBody.push_back(n.name());
  }
  // The top-level sections of ProfileBody must match the real file in name and in order.
  EXPECT_EQ(body, theirBody);
  for (const char* list : {"DeviceAccessPointList", "ModuleList", "ExternalTextList"}) {
    EXPECT_TRUE(root.child("ProfileBody").child("ApplicationProcess").child(list)) << list;
  }

  // Every text id the description refers to is defined once in the text list.
  std::set<std::string> defined;
  for (const pugi::xpath_node n : ours.select_nodes("//PrimaryLanguage/Text")) {
    // insert reports false for a TextId defined twice.
    EXPECT_TRUE(defined.insert(n.node().attribute("TextId").value()).second);
  }
  // Every other element carrying a TextId must refer to one of the defined texts.
  for (const pugi::xpath_node n : ours.select_nodes("//*[@TextId][not(self::Text)]")) {
    EXPECT_TRUE(defined.count(n.node().attribute("TextId").value()))
        << n.node().attribute("TextId").value();
  }
  // The last three texts write the value first.
  const auto texts = ours.select_nodes("//PrimaryLanguage/Text");
  // Exactly 40 texts. Attribute order is checked because it shows in the bytes compared against
  // the golden files.
  ASSERT_EQ(texts.size(), 40u);
  EXPECT_STREQ(texts[36].node().first_attribute().name(), "TextId");
  for (std::size_t i = 37; i < 40; ++i) {
    EXPECT_STREQ(texts[i].node().first_attribute().name(), "Value");
  }
}

TEST(GsdmlDocument, WriteReplacesAnExistingFileAndReportsFailures) {
  test::TempFolder folder;
  // An existing file is overwritten. Since ParGen.xml is absent, the default parameters are
  // written.
  const auto target = folder.write("GSDML.xml", "old");
  ASSERT_TRUE(Write_GSDML_File(target, folder / "ParGen.xml"));
  EXPECT_EQ(test::readFile(target), gsdmlDocument({}));
  std::string error;
  // The folder "no" does not exist, so the write fails and fills the error text.
  EXPECT_FALSE(Write_GSDML_File(folder / "no" / "GSDML.xml", folder / "ParGen.xml", &error));
  EXPECT_FALSE(error.empty());
}

TEST(GsdmlFileName, Composition) {
  // The date becomes a dash, the year, the zero-padded month and day, and .xml.
  const std::string last = gsdmlLastPart({2026, 3, 5});
  EXPECT_EQ(last, "-20260305.xml");
  EXPECT_EQ(gsdmlLastPart({2027, 12, 31}), "-20271231.xml");
  struct Case {
    const char* user;
    const char* name;
  };
  // A user part that is empty or only spaces is left out. Otherwise an underscore joins it unless
  // the part already starts with one, and the part is not trimmed.
  const Case cases[] = {
      {"", "GSDML-V2.31-Velmora-DIZ9A40-20260305.xml"},
      {"   ", "GSDML-V2.31-Velmora-DIZ9A40-20260305.xml"},
      {"line2", "GSDML-V2.31-Velmora-DIZ9A40_line2-20260305.xml"},
      {"_line2", "GSDML-V2.31-Velmora-DIZ9A40_line2-20260305.xml"},
      {" line2", "GSDML-V2.31-Velmora-DIZ9A40_ line2-20260305.xml"},
      {"__a b ", "GSDML-V2.31-Velmora-DIZ9A40__a b -20260305.xml"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gsdmlFileName(c.user, last), c.name) << '"' << c.user << '"';
  }
}

TEST(GsdmlFileName, UserPartsThatCannotBeAFileNameAreRefused) {
  // Spaces, dots, "..", parentheses and non-ASCII letters are accepted. Path separators, a drive
  // colon, wildcards, quotes, angle brackets, a pipe and a tab are refused.
  for (const char* part : {"", "  ", "line2", "_x", "a.b", "\xC3\xA9t\xC3\xA9", "a-b (2)", ".."}) {
    EXPECT_TRUE(isAllowedGsdmlUserPart(part)) << part;
  }
  for (const char* part : {"a/b", "..\\up", "c:", "a*", "a?", "\"q\"", "<x>", "a|b", "a\tb", "/"}) {
    EXPECT_FALSE(isAllowedGsdmlUserPart(part)) << part;
  }
}

}  // namespace
}  // namespace quillon
