// The ESI document model: which elements and attributes are read, and the reading rules.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EsiTestSupport.h"
#include "TempFolder.h"
#include "core/esi/EsiModel.h"
#include "core/esi/EsiXmlDocument.h"
#include "core/text/Utf8.h"

namespace quillon {
namespace {

using test::esiFixture;

// Decodes `xml` (the root element and everything in it) from a file in a fresh folder.
struct Decoded {
  // Decoded owns its TempFolder, so the folder passed as the base stays in place for the whole
  // decode. Tests read info and ok afterwards.
  test::TempFolder dir;
  TEtherCATInfo info;
  bool ok = false;
  // ok stays false when the bytes do not parse. Otherwise it takes the result of
  // DecodeEtherCATInfo, which is given a second, empty document as its last argument.
  explicit Decoded(const std::string& xml) {
    EsiXmlDocument doc;
    EsiXmlDocument infoRef;
    if (doc.loadBytes(xml))
      ok = info.DecodeEtherCATInfo(dir.path(), doc.topElement("EtherCATInfo"), infoRef);
  }
};

// The vendor name of a loaded document.
std::string vendorName(const EsiXmlDocument& doc) {
  // Used to compare the converted Vendor Name text against the text helpers.
  return doc.topElement("EtherCATInfo").child("Vendor").child_value("Name");
}

// Latin-1 text as UTF-16 little-endian bytes with a byte-order mark.
std::string utf16le(const std::string& latin1) {
  // Each input byte becomes one little-endian UTF-16 unit with a zero high byte. For example, "A"
  // becomes 'A' followed by '\0', which fits only text whose characters each take one byte.
  std::string bytes = "\xFF\xFE";
  for (char c : latin1) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

// Wraps the given XML as the content of a single device, so a test can check how one device's
// children are read.
std::string deviceXml(const std::string& inner) {
  return "<EtherCATInfo><Descriptions><Devices><Device>" + inner +
         "</Device></Devices></Descriptions></EtherCATInfo>";
}

// In these cases an LcId of exactly "1033" wins, and the last one wins when there are several. An
// empty 1033 name is passed over. Without a usable 1033 name, the first Name counts, even ahead of
// other LcIds.
TEST(EsiModelTest, LocalisedNamesPreferTheLastEnglishOccurrence) {
  struct Case {
    const char* names;
    const char* expected;
  } cases[] = {
      {"<Name>plain</Name><Name LcId=\"1033\">english</Name>", "english"},
      {"<Name LcId=\"1033\">english</Name><Name>plain</Name>", "english"},
      {"<Name>first</Name><Name>second</Name>", "first"},
      {"<Name LcId=\"1031\">deutsch</Name>", "deutsch"},
      {"<Name LcId=\"1031\">deutsch</Name><Name LcId=\"2052\">chinese</Name>", "deutsch"},
      {"<Name LcId=\"1033\">one</Name><Name LcId=\"1033\">two</Name>", "two"},
      {"<Name LcId=\"1033\"></Name><Name>fallback</Name>", "fallback"},
      {"<Name LcId=\" 1033\">padded</Name><Name LcId=\"1033\">exact</Name>", "exact"},
      {"<Name LcId=\"0\">zero</Name>", "zero"},
  };
  for (const Case& c : cases) {
    Decoded d(deviceXml(c.names));
    ASSERT_TRUE(d.ok) << c.names;
    EXPECT_EQ(d.info.Descriptions->Devices.at(0).Name, c.expected) << c.names;
  }
}

TEST(EsiModelTest, FixtureDecodesEveryReadField) {
  const std::filesystem::path file = esiFixture("model_rules.xml");
  EsiXmlDocument doc;
  ASSERT_TRUE(doc.load(file));
  EsiXmlDocument infoRef;
  TEtherCATInfo info;
  // The base folder is the fixture's own folder, so the fixture's InfoReference paths are resolved
  // from there.
  ASSERT_TRUE(info.DecodeEtherCATInfo(file.parent_path(), doc.topElement("EtherCATInfo"), infoRef));

  EXPECT_EQ(info.Version, "1.6");
  EXPECT_EQ(info.InfoRef_SL,
            (std::vector<std::string>{"modules\\Modules.xml", "modules\\Other.xml"}));
  ASSERT_TRUE(info.Vendor);
  EXPECT_EQ(info.Vendor->Id, "3502166480") << "a decimal above INT32_MAX stays text";
  EXPECT_EQ(info.Vendor->Name, "First Company");
  ASSERT_TRUE(info.Descriptions);
  ASSERT_EQ(info.Descriptions->Groups.size(), 1u);
  EXPECT_EQ(info.Descriptions->Groups[0].GroupType, "Terminals");
  EXPECT_EQ(info.Descriptions->Groups[0].Name, "Klemmen");
  EXPECT_EQ(info.Descriptions->Groups[0].SortOrder, "1");

  // A comment under Devices makes no device; a Module element there is a device too.
  const std::vector<TDevice>& devices = info.Descriptions->Devices;
  ASSERT_EQ(devices.size(), 4u);
  EXPECT_EQ(devices[1].Name, "Last English name wins");
  EXPECT_EQ(devices[1].DeviceType.DevType, "NOT-A-DEVICE-NAME");
  EXPECT_EQ(devices[2].Name, "Nur Deutsch");
  EXPECT_EQ(devices[3].Name, "First of two");

  const TDevice& d = devices[0];
  EXPECT_EQ(d.Name, "English second");
  // Attribute values and texts are stored unconverted. "YY " keeps its trailing space, and the
  // CRC, product code and revision keep their prefix and letter case.
  EXPECT_EQ(d.Physics, "YY ") << "attribute values are kept as written";
  EXPECT_EQ(d.CRC, "#xDEADBEEF");
  EXPECT_EQ(d.URL, "http://example.invalid/a?b=1&c=2") << "CDATA is text";
  EXPECT_EQ(d.Comment, "first") << "localised: the first occurrence fills the field";
  EXPECT_EQ(d.DeviceType.DevType, "PLAIN-1");
  EXPECT_EQ(d.DeviceType.ProductCode, "#x0b95");
  EXPECT_EQ(d.DeviceType.RevisionNo, "#X00010200");
  ASSERT_EQ(d.Sm_List.size(), 2u);
  EXPECT_EQ(d.Sm_List[0].Sm, "MBoxOut");
  EXPECT_EQ(d.Sm_List[0].MinSize, "34");
  EXPECT_EQ(d.Sm_List[0].StartAddress, "#x1000");
  EXPECT_EQ(d.Sm_List[1].Virtual_, "true");
  ASSERT_EQ(d.Fmmu_List.size(), 1u);
  EXPECT_EQ(d.Fmmu_List[0].Fmmu, "Inputs");
  EXPECT_EQ(d.Fmmu_List[0].Sm, "1");

  // Element names are case-sensitive: "rxpdo" is not an RxPdo.
  ASSERT_EQ(d.TxPdo_List.size(), 1u);
  ASSERT_EQ(d.RxPdo_List.size(), 5u);
  EXPECT_EQ(d.RxPdo_List[0].Name, "Fixed 1");

  const TTxPdo& tx = d.TxPdo_List[0];
  EXPECT_EQ(tx.Index_, "#x1a00");
  EXPECT_EQ(tx.Sm, "3");
  // Mandatory keeps its surrounding spaces. ExcludeList holds both excluded indices in document
  // order.
  EXPECT_EQ(tx.Mandatory, " 1 ");
  EXPECT_EQ(tx.ExcludeList, (std::vector<std::string>{"#x1A01", "#x1A02"}));
  ASSERT_EQ(tx.EntryList.size(), 3u) << "a comment between entries creates none";
  EXPECT_EQ(tx.EntryList[0].DataType.DataType, "BOOL");
  EXPECT_EQ(tx.EntryList[1].Index_, "0") << "a gap entry is an entry like any other";
  EXPECT_EQ(tx.EntryList[1].Name, "");
  EXPECT_TRUE(tx.EntryList[1].GetFixed());
  EXPECT_EQ(tx.EntryList[2].DataType.DataType, "INT") << "no DataType element reads as INT";

  ASSERT_TRUE(d.Mailbox.CoE);
  // AoE is absent in the fixture, so its pointer is null while CoE is set. An attribute that is
  // not written, such as PdoConfig, reads as an empty string.
  EXPECT_FALSE(d.Mailbox.AoE);
  EXPECT_EQ(d.Mailbox.DataLinkLayer, "true");
  EXPECT_EQ(d.Mailbox.CoE->SdoInfo, "true");
  EXPECT_EQ(d.Mailbox.CoE->CompleteAccess, "true");
  EXPECT_EQ(d.Mailbox.CoE->PdoConfig, "");
  ASSERT_EQ(d.Mailbox.CoE->InitCmdList.size(), 1u);
  EXPECT_EQ(d.Mailbox.CoE->InitCmdList[0].Index_, "#x1C12");

  ASSERT_EQ(d.Profile_List.size(), 1u);
  const TDictionary& dict = d.Profile_List[0].Dictionary;
  EXPECT_EQ(d.Profile_List[0].ProfileNo, "5001");
  ASSERT_EQ(dict.DataTypes_List.size(), 2u);
  // mode is the second data type of the profile's dictionary. GetDataType is expected to return a
  // pointer to exactly this element.
  const TDicDataType& mode = dict.DataTypes_List[1];
  EXPECT_EQ(mode.EnumInfoList.size(), 2u) << "a comment inside a data type is skipped";
  EXPECT_TRUE(mode.ArrayInfoList.empty());
  EXPECT_EQ(mode.EnumInfoList[1].Text, "On");
  ASSERT_EQ(dict.Objects_List.size(), 1u);
  EXPECT_EQ(dict.Objects_List[0].BitSize, "16") << "a comment inside a value is left out";
  EXPECT_EQ(dict.Objects_List[0].Flags.Access, "ro");
  EXPECT_EQ(dict.Objects_List[0].Flags.AccReadRest, "PreOp");
  EXPECT_EQ(dict.Objects_List[0].Flags.PdoMapping, "T");

  EXPECT_EQ(dict.GetDataType("DT_MODE"), &mode);
  // GetDataType matches names exactly, so a different letter case or an empty name finds nothing.
  EXPECT_EQ(dict.GetDataType("dt_mode"), nullptr) << "type names are compared exactly";
  EXPECT_EQ(dict.GetDataType(""), nullptr);

  // The first InfoReference is loaded (with "\" as separator, ISO-8859-1 converted); the
  // second is only listed.
  ASSERT_EQ(info.Modules().size(), 2u);
  EXPECT_EQ(info.Modules()[0].Name, "Modul f\xC3\xBCr Eing\xC3\xA4nge");
  EXPECT_EQ(info.Modules()[1].ModuleType.ModuleIdent, "#x00001002");
  // An ident that no loaded module has gives nullptr, not an error.
  EXPECT_EQ(info.ModuleByIdent("#x00009999"), nullptr);
}

TEST(EsiModelTest, FixedFollowsTheFlagRule) {
  // The nine RxPdo elements test the Fixed flag. "true" in any letter case counts, and so does
  // "1", with or without surrounding spaces or a tab (&#9;). "0", "yes", a missing attribute and
  // an empty value are false.
  Decoded d(deviceXml(R"(
      <RxPdo Fixed="true"/><RxPdo Fixed="TRUE"/><RxPdo Fixed="1"/><RxPdo Fixed=" 1 "/>
      <RxPdo Fixed=" True&#9;"/><RxPdo Fixed="0"/><RxPdo Fixed="yes"/><RxPdo/><RxPdo Fixed=""/>)"));
  const std::vector<TRxPdo>& pdos = d.info.Descriptions->Devices.at(0).RxPdo_List;
  const bool expected[] = {true, true, true, true, true, false, false, false, false};
  ASSERT_EQ(pdos.size(), std::size(expected));
  for (std::size_t i = 0; i < pdos.size(); ++i)
    EXPECT_EQ(pdos[i].GetFixed(), expected[i]) << "RxPdo " << i << " Fixed=" << pdos[i].Fixed;
}

TEST(EsiModelTest, PlainChildrenTakeTheLastOccurrenceAndSubObjectsFollowTheirRule) {
  // Each child appears twice to show which occurrence wins and whether the second one merges with
  // the first or replaces it.
  Decoded d(deviceXml(R"(
      <Type ProductCode="#x1">A</Type><Type RevisionNo="#x2">B</Type>
      <TxPdo><Index>#x1A00</Index><Index>#x1A01</Index>
        <Entry><Comment LcId="1033">one</Comment><Comment>two</Comment>
          <DataType DScale="x">UINT</DataType><DataType>SINT</DataType></Entry></TxPdo>
      <Mailbox><CoE SdoInfo="true"/><CoE PdoAssign="true"/></Mailbox>)"));
  const TDevice& device = d.info.Descriptions->Devices.at(0);
  // A device's Type is decoded into the one that exists: attributes add up.
  EXPECT_EQ(device.DeviceType.DevType, "B");
  EXPECT_EQ(device.DeviceType.ProductCode, "#x1");
  EXPECT_EQ(device.DeviceType.RevisionNo, "#x2");
  const TEntry& entry = device.TxPdo_List.at(0).EntryList.at(0);
  // For plain children like Index, the last occurrence wins.
  EXPECT_EQ(device.TxPdo_List[0].Index_, "#x1A01");
  // The first Comment has LcId 1033, yet the later plain one is kept, so entry comments follow the
  // last-occurrence rule.
  EXPECT_EQ(entry.Comment, "two") << "an entry's Comment is not localised";
  // An entry's DataType is a new object each time.
  EXPECT_EQ(entry.DataType.DataType, "SINT");
  // DScale from the first DataType is gone, because the second DataType replaces the whole object.
  // A device's Type, by contrast, keeps the attributes of both elements.
  EXPECT_EQ(entry.DataType.DScale, "");
  ASSERT_TRUE(device.Mailbox.CoE);
  // CoE behaves like DataType: the second CoE element replaces the first, so SdoInfo reads empty.
  EXPECT_EQ(device.Mailbox.CoE->SdoInfo, "");
  EXPECT_EQ(device.Mailbox.CoE->PdoAssign, "true");
}

TEST(EsiModelTest, RootAndDescriptionsEdges) {
  EXPECT_FALSE(Decoded("<EtherCATInfo/>").ok) << "a root without children";
  // A comment counts as a child, so a root holding only a comment decodes successfully.
  EXPECT_TRUE(Decoded("<EtherCATInfo><!-- only a comment --></EtherCATInfo>").ok);
  Decoded noDescriptions("<EtherCATInfo><Vendor><Name>V</Name></Vendor></EtherCATInfo>");
  EXPECT_TRUE(noDescriptions.ok);
  // Without Descriptions, the device count is 0 and Device(0) returns nullptr instead of failing.
  EXPECT_EQ(noDescriptions.info.DeviceCount(), 0u);
  EXPECT_EQ(noDescriptions.info.Device(0), nullptr);
  EXPECT_TRUE(noDescriptions.info.Modules().empty());
  Decoded noVendor("<EtherCATInfo><Descriptions/></EtherCATInfo>");
  EXPECT_FALSE(noVendor.info.Vendor);
  EXPECT_TRUE(noVendor.info.Descriptions);
}

TEST(EsiModelTest, ModuleDescriptionFileFillsOnlyAnEmptyModuleList) {
  test::TempFolder dir;
  dir.write("sub/Mods.xml",
            "<EtherCATModule><Modules><Module><Type ModuleIdent=\"#x1\"/><Name>File</Name></Module>"
            "</Modules></EtherCATModule>");
  // The descriptions text follows a fixed InfoReference to sub\\Mods.xml. The lambda returns the
  // module names in order; whether the decode succeeds is not checked here.
  const auto decode = [&dir](const std::string& descriptions) {
    TEtherCATInfo info;
    EsiXmlDocument doc;
    EsiXmlDocument infoRef;
    EXPECT_TRUE(doc.loadBytes("<EtherCATInfo><InfoReference>sub\\Mods.xml</InfoReference>" +
                              descriptions + "</EtherCATInfo>"));
    info.DecodeEtherCATInfo(dir.path(), doc.topElement("EtherCATInfo"), infoRef);
    std::vector<std::string> names;
    for (const TModule& m : info.Modules())
      names.push_back(m.Name);
    return names;
  };
  using Names = std::vector<std::string>;
  // Read right after the first child of Descriptions, before the file's own modules.
  EXPECT_EQ(decode("<Descriptions><Groups/><Devices/><Modules><Module><Name>Own</Name></Module>"
                   "</Modules></Descriptions>"),
            (Names{"File", "Own"}));
  // Not read when the file's own modules come first.
  EXPECT_EQ(decode("<Descriptions><Modules><Module><Name>Own</Name></Module></Modules>"
                   "</Descriptions>"),
            (Names{"Own"}));
  // A comment is a child too; an empty Descriptions has none.
  EXPECT_EQ(decode("<Descriptions><!-- c --></Descriptions>"), (Names{"File"}));
  EXPECT_EQ(decode("<Descriptions/>"), (Names{}));
}

TEST(EsiModelTest, ReferencesOutsideTheFolderOrMissingAddNothing) {
  test::TempFolder dir;
  dir.write("inside/Mods.xml",
            "<EtherCATModule><Modules><Module><Name>M</Name></Module></Modules></EtherCATModule>");
  dir.write("NoModules.xml", "<EtherCATModule><Vendor/></EtherCATModule>");
  dir.write("Broken.xml", "<EtherCATModule><Modules><Module>");
  // The references cover a missing file, paths climbing with "..", absolute paths, a module file
  // without Modules, a broken one, an empty reference and a folder. For each, decoding still
  // succeeds and adds no modules.
  for (const char* reference :
       {"missing.xml", "..\\inside\\Mods.xml", "inside/../inside/Mods.xml", "/etc/passwd",
        "C:\\inside\\Mods.xml", "NoModules.xml", "Broken.xml", "", "inside"}) {
    TEtherCATInfo info;
    EsiXmlDocument doc;
    EsiXmlDocument infoRef;
    ASSERT_TRUE(doc.loadBytes(std::string("<EtherCATInfo><InfoReference>") + reference +
                              "</InfoReference><Descriptions><Devices/></Descriptions>"
                              "</EtherCATInfo>"));
    // Looked for from a folder below the one holding the module file, so ".." would reach it.
    EXPECT_TRUE(
        info.DecodeEtherCATInfo(dir.path() / "inside", doc.topElement("EtherCATInfo"), infoRef));
    EXPECT_TRUE(info.Modules().empty()) << reference;
  }
  // infoReferencePath trims surrounding spaces and turns backslashes into path separators under
  // the base. A reference that climbs above the base returns nothing.
  EXPECT_EQ(infoReferencePath("/base", " sub\\dir\\M.xml "),
            std::filesystem::path("/base/sub/dir/M.xml"));
  EXPECT_FALSE(infoReferencePath("/base", "sub\\..\\..\\M.xml"));
}

TEST(EsiModelTest, XmlDocumentReadsTheDeclaredEncoding) {
  struct Case {
    std::string bytes;
    const char* name;
  } cases[] = {
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><EtherCATInfo><Vendor><Name>K\xF6ln "
       "\x80</Name></Vendor></EtherCATInfo>",
       "K\xC3\xB6ln \xE2\x82\xAC"},
      {"<?xml version='1.0' encoding = 'windows-1252' ?><EtherCATInfo><Vendor><Name>\x96</Name>"
       "</Vendor></EtherCATInfo>",
       "\xE2\x80\x93"},
      // No declaration and bytes that are not UTF-8: Windows-1252.
      {"<EtherCATInfo><Vendor><Name>Gr\xFC\xDF</Name></Vendor></EtherCATInfo>",
       "Gr\xC3\xBC\xC3\x9F"},
      // UTF-8, with and without a byte-order mark, stays as it is.
      {"<?xml version=\"1.0\"?><EtherCATInfo><Vendor><Name>Gr\xC3\xBC\xC3\x9F</Name></Vendor>"
       "</EtherCATInfo>",
       "Gr\xC3\xBC\xC3\x9F"},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><EtherCATInfo><Vendor><Name>"
       "\xE4\xB8\xAD</Name></Vendor></EtherCATInfo>",
       "\xE4\xB8\xAD"},
      // UTF-16 LE with its mark.
      {utf16le("<EtherCATInfo><Vendor><Name>\xFC</Name></Vendor></EtherCATInfo>"), "\xC3\xBC"},
  };
  // Each case gives raw bytes in some encoding, and the expected name written as UTF-8 bytes. The
  // test checks that loadBytes converted the name to UTF-8.
  for (const Case& c : cases) {
    EsiXmlDocument doc;
    ASSERT_TRUE(doc.loadBytes(c.bytes)) << c.name;
    EsiXmlDocument infoRef;
    TEtherCATInfo info;
    // "/" serves as the base because none of these texts has an InfoReference.
    info.DecodeEtherCATInfo("/", doc.topElement("EtherCATInfo"), infoRef);
    ASSERT_TRUE(info.Vendor) << c.name;
    EXPECT_EQ(info.Vendor->Name, c.name);
  }
  // declaredXmlEncoding reads only the XML declaration. An encoding attribute on an element, or no
  // declaration at all, gives an empty string.
  EXPECT_EQ(declaredXmlEncoding("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>"),
            "UTF-8");
  EXPECT_EQ(declaredXmlEncoding("<?xml version=\"1.0\"?><a encoding=\"x\"/>"), "");
  EXPECT_EQ(declaredXmlEncoding("<a/>"), "");
}

TEST(EsiModelTest, Utf8CheckAgreesWithTheTextHelpers) {
  // Each case is either valid UTF-8 or broken in the labelled way. The 40-byte runs place the odd
  // bytes behind more than 32 ASCII bytes, like the long plain case.
  const std::string cases[] = {
      "",
      "plain ASCII text that is longer than thirty-two bytes, to pass the word loop",
      "\xC3\xA4\xC3\xB6\xC3\xBC",
      "\xE2\x82\xAC and \xF0\x9F\x98\x80",
      "\xEF\xBF\xBD",      // U+FFFD written out
      "\xC0\x80",          // overlong
      "\xE0\x80\x80",      // overlong
      "\xED\xA0\x80",      // surrogate
      "\xF4\x90\x80\x80",  // above U+10FFFF
      "\xF5\x80\x80\x80",
      "abc\xC3",  // truncated at the end
      "\x80"
      "abc",  // stray continuation byte
      "\xE2\x82",
      "\xE2(\xA1",
      std::string(40, 'a') + "\xFF" + std::string(40, 'b'),
      std::string(40, 'a') + "\xC3\xA4" + std::string(40, 'b'),
  };
  for (const std::string& text : cases)
    EXPECT_EQ(isValidUtf8(text), sanitizeUtf8(text) == text) << testing::PrintToString(text);
}

TEST(EsiModelTest, Windows1252FilesConvertLikeTheTextHelpers) {
  std::string high;
  // high collects the bytes 0x80..0xFF except five skipped values.
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    if (byte != 0x81 && byte != 0x8D && byte != 0x8F && byte != 0x90 && byte != 0x9D)
      high += static_cast<char>(byte);
  }
  EsiXmlDocument doc;
  ASSERT_TRUE(
      doc.loadBytes("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><EtherCATInfo><Vendor>"
                    "<Name>x" +
                    high + "y</Name></Vendor></EtherCATInfo>"));
  // The expected text is windows1252ToUtf8 of the same bytes. So a file declared ISO-8859-1 is
  // converted exactly as the Windows-1252 helper converts it.
  EXPECT_EQ(vendorName(doc), "x" + windows1252ToUtf8(high) + "y");
}

}  // namespace
}  // namespace quillon
