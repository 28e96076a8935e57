// A configuration whose ESI files are not all there, and a writer that runs out of memory:
// nothing of the user's line is lost or written short.
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "TempFolder.h"
#include "core/ethercat/ConfigurationCheck.h"
#include "core/ethercat/ConfigurationDocument.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

const fs::path kFixture = fs::path(QUILLON_FIXTURES_DIR) / "ethercat" / "configuration.xml";

struct Project {
  test::TempFolder folder;
  fs::path esi = folder / "ESI_Files";
  fs::path document = folder / "EtherCAT_Master.xml";
  Project() {
    fs::create_directories(esi);
    fs::copy_file(kFixture, esi / "configuration.xml");
    fs::copy_file(kFixture, esi / "second.xml");
  }
  TESI_File slave(int device, const std::string& file) const {
    TESI_File s;
    EXPECT_TRUE(s.DecodeESI(esi / file, esi));
    s.DeviceIndex = device;
    EXPECT_TRUE(s.PrepareDevice());
    return s;
  }
};

// The element of every slave of a document, printed without indentation.
std::vector<std::string> deviceElements(const std::string& text) {
  pugi::xml_document document;
  EXPECT_TRUE(
      document.load_string(text.c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single));
  std::vector<std::string> elements;
  for (pugi::xml_node device :
       document.child("EtherCAT_Master").child("EtherCAT_List_Devices").children()) {
    std::ostringstream out;
    device.print(out, "", pugi::format_raw);
    elements.push_back(out.str());
  }
  return elements;
}

TEST(UnresolvedSlavesTest, MissingEsiFileKeepsItsSlaveInPlaceAndUnchanged) {
  Project project;
  std::vector<TESI_File> line = {project.slave(0, "configuration.xml"),
                                 project.slave(0, "second.xml"),
                                 project.slave(0, "configuration.xml")};
  line[1].NodeAddress = "1002";
  line[1].Mnemonic = " ";  // a blank-only value survives as it is
  line[1].Enable = false;
  line[1].PD_In_List.at(0).Entry_List.at(0).Position = "17";
  line[1].PD_In_List.at(0).Entry_List.at(0).Mnemonic = "a & <b>";
  ASSERT_TRUE(Save_Configuration(project.document, line));
  const std::string saved = test::readFile(project.document);

  fs::remove(project.esi / "second.xml");
  const ConfigurationRead read = readConfiguration(project.document, project.esi);
  ASSERT_TRUE(read.ok()) << read.error;
  ASSERT_EQ(read.DevList.size(), 3u);
  EXPECT_FALSE(read.DevList[0].Unresolved());
  EXPECT_TRUE(read.DevList[1].Unresolved());
  EXPECT_FALSE(read.DevList[2].Unresolved());
  EXPECT_EQ(read.missingFiles, std::vector<std::string>{"second.xml"});
  EXPECT_EQ(read.unresolvedCount(), 1u);
  const TESI_File& kept = read.DevList[1];
  EXPECT_EQ(kept.ESIFileName, "second.xml");
  EXPECT_EQ(kept.DeviceIndex, 0);
  EXPECT_FALSE(kept.Enable);
  EXPECT_EQ(kept.NodeAddress, "1002");
  EXPECT_EQ(kept.Mnemonic, " ");
  EXPECT_EQ(kept.Device(), nullptr);

  // Written back, the whole document is what it was, the unresolved slave included.
  EXPECT_EQ(configurationDocument(read.DevList), saved);
  // Moved to the front and saved, its element is still the same element.
  std::vector<TESI_File> moved = {read.DevList[1], read.DevList[0], read.DevList[2]};
  ASSERT_TRUE(Save_Configuration(project.document, moved));
  const std::vector<std::string> before = deviceElements(saved);
  const std::vector<std::string> after = deviceElements(test::readFile(project.document));
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0], before[1]);

  // With the file back, the slave is whole again, the user's fields with it.
  fs::copy_file(kFixture, project.esi / "second.xml");
  const ConfigurationRead again = readConfiguration(project.document, project.esi);
  ASSERT_EQ(again.unresolvedCount(), 0u);
  EXPECT_EQ(again.DevList[0].PD_In_List.at(0).Entry_List.at(0).Mnemonic, "a & <b>");
  EXPECT_EQ(again.DevList[0].PD_In_List.at(0).Entry_List.at(0).Position, "17");
}

// The element of an unresolved slave is kept as a plain parse prints it, whatever markup its
// fields hold, beside resolved slaves and text between the slaves, and written back so.
TEST(UnresolvedSlavesTest, UnresolvedElementKeepsItsMarkup) {
  Project project;
  const std::string resolved =
      "<EtherCAT_Device><ESI_FileName>configuration.xml</ESI_FileName>"
      "<Device_Index>1</Device_Index></EtherCAT_Device>";
  const std::string unresolved =
      "<EtherCAT_Device><ESI_FileName>gone.xml</ESI_FileName><Device_Index>0</Device_Index>"
      "<Node_Address>1<!--n-->2</Node_Address><Mnemonic> </Mnemonic><Empty></Empty>"
      "<Mixed>a<b>c</b>d<![CDATA[e]]>f</Mixed><Blank>  <x/>  </Blank><Lead><x/>y</Lead>"
      "<Escaped>a &amp; &lt;b&gt;</Escaped></EtherCAT_Device>";
  const std::string text = "<EtherCAT_Master><EtherCAT_List_Devices>before" + resolved + "between" +
                           unresolved + "after</EtherCAT_List_Devices></EtherCAT_Master>";
  const ConfigurationRead read = readConfigurationText(text, project.esi);
  ASSERT_TRUE(read.ok()) << read.error;
  ASSERT_EQ(read.DevList.size(), 2u);
  EXPECT_FALSE(read.DevList[0].Unresolved());
  EXPECT_EQ(read.DevList[0].DeviceIndex, 1);
  const TESI_File& kept = read.DevList[1];
  ASSERT_TRUE(kept.Unresolved());
  EXPECT_EQ(kept.NodeAddress, "12");
  EXPECT_EQ(kept.Mnemonic, " ");
  const std::vector<std::string> plain =
      deviceElements("<EtherCAT_Master><EtherCAT_List_Devices>" + unresolved +
                     "</EtherCAT_List_Devices></EtherCAT_Master>");
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(kept.Unresolved_Element, plain[0]);
  const std::vector<std::string> written = deviceElements(configurationDocument(read.DevList));
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[1], plain[0]);
}

TEST(UnresolvedSlavesTest, CheckRefusesOnlyAnEnabledUnresolvedSlave) {
  Project project;
  ASSERT_TRUE(Save_Configuration(
      project.document, {project.slave(0, "configuration.xml"), project.slave(0, "second.xml")}));
  fs::remove(project.esi / "second.xml");
  std::vector<TESI_File> line = Load_Configuration(project.document, project.esi);
  ASSERT_EQ(line.size(), 2u);
  const std::optional<UnresolvedSlaveFailure> failure = Check_Unresolved(line);
  ASSERT_TRUE(failure);
  EXPECT_EQ(*failure, (UnresolvedSlaveFailure{2, "second.xml"}));
  EXPECT_EQ(failure->text(MessageList()),
            "EtherCAT Master Devices List Row 2. ESI file missing: second.xml. Add the file to "
            "ESI_Files or disable the slave");
  line[1].Enable = false;
  EXPECT_FALSE(Check_Unresolved(line));
  // The range checks leave an unresolved slave alone: it has no lists to check.
  line[1].Enable = true;
  line[1].NodeAddress = "not a number";
  line[0].NodeAddress = "1";
  EXPECT_FALSE(Check_Configuration(line).has_value() &&
               Check_Configuration(line)->values.front() == 2);
}

TEST(UnresolvedSlavesTest, PreparingTwiceGivesTheSameLists) {
  Project project;
  TESI_File slave = project.slave(0, "configuration.xml");
  const std::string once = configurationDocument({slave});
  ASSERT_TRUE(slave.PrepareDevice());
  EXPECT_EQ(configurationDocument({slave}), once);
}

TEST(UnresolvedSlavesTest, LineBeyondTheProjectLimitIsRefused) {
  Project project;
  // A small file whose arrays fill the CoE object list of one slave to its bound (2^18).
  const fs::path arrays = fs::path(QUILLON_FIXTURES_DIR) / ".." / "fuzz" / "corpus" / "esi" /
                          "arrays-beyond-the-list-limit.xml";
  TESI_File one;
  ASSERT_TRUE(one.DecodeESI(arrays, project.esi));
  one.DeviceIndex = 0;
  ASSERT_TRUE(one.PrepareDevice());
  ASSERT_EQ(one.COE_Objects_List.size(), kMaxDerivedItems);
  const std::vector<TESI_File> fits(3, one);
  EXPECT_EQ(configurationLimitError(fits), "");
  const std::vector<TESI_File> line(4, one);
  EXPECT_NE(configurationLimitError(line).find("1000000"), std::string::npos);
  std::string error;
  EXPECT_FALSE(Save_Configuration(project.document, line, &error));
  EXPECT_NE(error.find("1000000"), std::string::npos);
  EXPECT_FALSE(fs::exists(project.document));
}

// pugixml's allocations fail from the n-th one on while an object of this type lives.
class FailingXmlMemory {
 public:
  explicit FailingXmlMemory(int allowed) {
    left() = allowed;
    pugi::set_memory_management_functions(&allocate, &deallocate);
  }
  ~FailingXmlMemory() { pugi::set_memory_management_functions(&std::malloc, &std::free); }
  FailingXmlMemory(const FailingXmlMemory&) = delete;
  FailingXmlMemory& operator=(const FailingXmlMemory&) = delete;

 private:
  static int& left() {
    static int count = 0;
    return count;
  }
  static void* allocate(std::size_t size) { return left()-- > 0 ? std::malloc(size) : nullptr; }
  static void deallocate(void* p) { std::free(p); }
};

TEST(UnresolvedSlavesTest, WriterNeverSavesAPartlyBuiltTree) {
  Project project;
  // The resolved slaves are streamed out from the model; an unresolved one (its ESI file
  // deleted) is printed from its saved element by pugixml, whose allocations fail below.
  ASSERT_TRUE(Save_Configuration(
      project.document, {project.slave(0, "configuration.xml"), project.slave(0, "second.xml"),
                         project.slave(1, "configuration.xml")}));
  fs::remove(project.esi / "second.xml");
  std::vector<TESI_File> line = Load_Configuration(project.document, project.esi);
  ASSERT_EQ(line.size(), 3u);
  ASSERT_TRUE(line[1].Unresolved());
  const std::string old = test::readFile(project.document);
  line[0].Mnemonic = "changed";
  const std::string changed = configurationDocument(line);
  // Whichever allocation fails, the old file stays and the failure is reported; a save that
  // succeeds wrote the whole document.
  int failures = 0;
  for (int allowed = 0; allowed < 8; ++allowed) {
    project.folder.write("EtherCAT_Master.xml", old);
    std::string error;
    bool saved = true;
    {
      FailingXmlMemory failing(allowed);
      saved = Save_Configuration(project.document, line, &error);
    }
    if (saved) {
      EXPECT_EQ(test::readFile(project.document), changed) << allowed;
    } else {
      ++failures;
      EXPECT_FALSE(error.empty()) << allowed;
      EXPECT_EQ(test::readFile(project.document), old) << allowed;
    }
  }
  EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace quillon
