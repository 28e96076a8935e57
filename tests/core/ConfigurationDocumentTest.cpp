// EtherCAT_Master.xml: what the writer puts in it, what the reader restores, and how the
// reader copes with documents the writer never produces.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "TempFolder.h"
#include "core/esi/EsiCache.h"
#include "core/ethercat/ConfigurationDocument.h"
#include "core/image/EtherCatMasterImage.h"
#include "core/xml/ParsePosition.h"
#include "core/xml/XmlText.h"

namespace quillon {
namespace {

using Texts = std::vector<std::string>;

// Checks the EtherCAT_Master.xml writer (configurationDocument, Save_Configuration) and its
// readers (readConfiguration, readConfigurationText, configurationFromText, Load_Configuration)
// against one ESI fixture. Each test builds a Project, a temporary folder whose ESI_Files holds a
// copy of the fixture, and prepares slaves from its devices. It then writes a document and either
// inspects it with pugixml or reads it back, often after editing the XML tree or its text first.
// The helpers flatten element names, field texts and process data positions into string vectors so
// that order and content can be compared in one assertion. Other tests cover progress and cancel
// callbacks, the ESI cache, the fingerprint of the written bytes, and where parse errors are
// reported.
const std::filesystem::path kFixture =
    std::filesystem::path(QUILLON_FIXTURES_DIR) / "ethercat" / "configuration.xml";

// A project folder whose ESI_Files holds the fixture "configuration.xml".
struct Project {
  // Declared before esi and document because both are initialised from it, and members are
  // constructed in declaration order.
  test::TempFolder folder;
  std::filesystem::path esi = folder / "ESI_Files";
  std::filesystem::path document = folder / "EtherCAT_Master.xml";
  Project() {
    std::filesystem::create_directories(esi);
    // Each Project gets a fresh folder, so this copy_file without overwrite options never meets an
    // existing target.
    std::filesystem::copy_file(kFixture, esi / "configuration.xml");
  }
  // A slave of `file` in ESI_Files, device `device` chosen and prepared.
  TESI_File slave(int device, const std::string& file = "configuration.xml") const {
    TESI_File s;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a void function. A failed
    // decode or preparation is recorded, and the slave is still returned.
    EXPECT_TRUE(s.DecodeESI(esi / file, esi));
    // The device is chosen between decoding and PrepareDevice, so preparation builds the lists of
    // that device.
    s.DeviceIndex = device;
    EXPECT_TRUE(s.PrepareDevice());
    return s;
  }
};

// Gives every child in document order, not only elements. Text and comment nodes have empty names
// in pugixml and show up as "" entries, so a stray node also breaks an order check.
Texts childNames(pugi::xml_node parent) {
  Texts names;
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    names.emplace_back(c.name());
  return names;
}

// The text of child `name` of every element child of `list`.
Texts column(pugi::xml_node list, const char* name) {
  Texts texts;
  for (pugi::xml_node c = list.first_child(); c; c = c.next_sibling())
    texts.push_back(xml::childText(c, name));
  return texts;
}

// pugixml returns a null node for any missing level instead of failing, so a malformed document
// yields a null device. The assertions that follow then fail.
pugi::xml_node firstDevice(const pugi::xml_document& document) {
  return document.child("EtherCAT_Master").child("EtherCAT_List_Devices").first_child();
}

// Gives every process data entry of `slave` distinct user fields, counting from `base`.
void fillProcessData(TESI_File& slave, int base) {
  // One counter runs across all four lists, so every entry of the slave gets its own Position.
  // With base 10, the first three entries get Positions 10, 11, 12 and StartBits 2, 3, 4 (k % 8).
  int k = base;
  // The lists are visited as device inputs, input slots, device outputs, output slots. The tests'
  // expected positions follow this order, e.g. slot inputs numbered after all device inputs.
  for (auto* list :
       {&slave.PD_In_List, &slave.PD_In_Slot_List, &slave.PD_Out_List, &slave.PD_Out_Slot_List}) {
    for (TPD_Def& object : *list) {
      for (TPD_Entry_Def& entry : object.Entry_List) {
        entry.Position = std::to_string(k);
        entry.StartBit = std::to_string(k % 8);
        entry.Mnemonic = "entry " + std::to_string(k);
        ++k;
      }
    }
  }
}

// Position of every entry of every object, objects in list order, entries in entry order.
Texts positions(const std::vector<TPD_Def>& list) {
  Texts texts;
  for (const TPD_Def& object : list) {
    for (const TPD_Entry_Def& entry : object.Entry_List)
      texts.push_back(entry.Position);
  }
  return texts;
}

TEST(ConfigurationDocumentTest, WritesEveryElementInOrder) {
  Project project;
  const std::string text = configurationDocument({project.slave(0)});
  // The writer emits no XML declaration; the text starts at the root element.
  EXPECT_EQ(text.find("<?xml"), std::string::npos);
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(text.c_str()));
  const pugi::xml_node device = firstDevice(document);
  // The order of the device's children is part of what is checked. Reordering them in the writer
  // fails here even if every value is right.
  EXPECT_EQ(childNames(device),
            (Texts{"ESI_FileName", "Vendor_Name", "Vendor_ID", "Info_References", "Device_Index",
                   "Enable", "Device_Name", "Product_Code", "Revision_Number", "Node_Address",
                   "Mnemonic", "Alignment", "Slots_Conf", "ProcessData_Conf", "Mailbox_Conf",
                   "PDO_Mapping", "ProcessData_List_Input", "ProcessData_List_Output", "CoE"}));
  const auto at = [&](const char* name) { return xml::childText(device, name); };
  EXPECT_EQ(at("ESI_FileName"), "configuration.xml");
  EXPECT_EQ(at("Vendor_Name"), "Rules Vendor");
  EXPECT_EQ(at("Vendor_ID"), "0x0000abcd");  // "#X" becomes "0x" as "#x" does
  EXPECT_EQ(at("Product_Code"), "0x00001234");
  EXPECT_EQ(at("Revision_Number"), "0x00020001");
  EXPECT_EQ(at("Device_Index"), "0");
  EXPECT_EQ(at("Enable"), "True");
  EXPECT_EQ(at("Device_Name"), "Full device");
  EXPECT_EQ(at("Alignment"), "2");

  // Sync managers: the first of each kind, compared upper-cased ("outputs" is the second).
  const pugi::xml_node pd = device.child("ProcessData_Conf");
  // One group of six elements for the input sync manager, then six for the output one, each with
  // its own suffix.
  EXPECT_EQ(childNames(pd),
            (Texts{"Start_Address_In", "Min_Size_In", "Max_Size_In", "Default_Size_In",
                   "Control_Byte_In", "Enable_In", "Start_Address_Out", "Min_Size_Out",
                   "Max_Size_Out", "Default_Size_Out", "Control_Byte_Out", "Enable_Out"}));
  // Sync manager start addresses keep the ESI "#x" form, unlike the "0x" eight-digit identifiers
  // above.
  EXPECT_EQ(xml::childText(pd, "Start_Address_In"), "#x1300");
  EXPECT_EQ(xml::childText(pd, "Start_Address_Out"), "#x1100");
  EXPECT_EQ(xml::childText(pd, "Enable_Out"), "1");
  const pugi::xml_node mailbox = device.child("Mailbox_Conf");
  EXPECT_EQ(xml::childText(mailbox, "Start_Address_In"), "#x1880");
  EXPECT_EQ(xml::childText(mailbox, "Start_Address_Out"), "#x1800");
  EXPECT_EQ(xml::childText(mailbox, "Max_Size_Out"), "128");

  // Slots: both instances hold the default module.
  const pugi::xml_node modules =
      device.child("Slots_Conf").child("Slot_Conf").child("Selected_Modules");
  EXPECT_EQ(childNames(modules.first_child()),
            (Texts{"Name_Module", "Name_Class", "Name_Description", "Name"}));
  // Instances of a slot are named by their number, Slot_0 and Slot_1.
  EXPECT_EQ(column(modules, "Name"), (Texts{"Slot_0", "Slot_1"}));
  EXPECT_EQ(column(modules, "Name_Module"), (Texts{"#x00000001", "#x00000001"}));
  EXPECT_EQ(column(modules, "Name_Description"), (Texts{"Input module", "Input module"}));

  // PDO mapping of every device PDO, mapped or not.
  const pugi::xml_node inputs = device.child("PDO_Mapping").child("PDO_Mapping_Inputs");
  EXPECT_EQ(childNames(inputs), (Texts{"TxPdo", "TxPdo"}));
  EXPECT_EQ(childNames(inputs.first_child()),
            (Texts{"PDO_Map_Select", "Entry_List", "Add_PDO_List"}));
  // Each entry of a mapped PDO carries a Removed flag, "0" when the user removed nothing; the
  // first TxPdo has three entries.
  EXPECT_EQ(column(inputs.first_child().child("Entry_List"), "Removed"), (Texts{"0", "0", "0"}));
  const pugi::xml_node outputs = device.child("PDO_Mapping").child("PDO_Mapping_Outputs");
  // One flag per RxPdo: the first is mapped by default, the second is not.
  EXPECT_EQ(column(outputs, "PDO_Map_Select"), (Texts{"1", "0"}));

  // Process data: the device's own objects, then the slot objects.
  const pugi::xml_node in = device.child("ProcessData_List_Input");
  EXPECT_EQ(childNames(in.first_child()),
            (Texts{"Is_Slot", "Slot_Number", "Slot_Instance_Number", "Fixed", "Mandatory",
                   "Original_Index", "Index", "Name", "Entry_List"}));
  // Device objects are marked Is_Slot 0 with slot and instance numbers -1. The slot objects belong
  // to slot 0, instances 0 and 1.
  EXPECT_EQ(column(in, "Is_Slot"), (Texts{"0", "0", "1", "1"}));
  EXPECT_EQ(column(in, "Slot_Number"), (Texts{"-1", "-1", "0", "0"}));
  EXPECT_EQ(column(in, "Slot_Instance_Number"), (Texts{"-1", "-1", "0", "1"}));
  EXPECT_EQ(column(in, "Mandatory"), (Texts{"1", "0", "0", "0"}));
  EXPECT_EQ(column(in, "Fixed"), (Texts{"0", "0", "1", "1"}));
  EXPECT_EQ(column(in, "Original_Index"), (Texts{"#x1A00", "#x1A01", "#x1A10", "#x1A10"}));
  // Original_Index keeps the ESI text for both instances, while Index is rewritten per instance.
  // The second instance of #x1A10 becomes 0x1A11.
  EXPECT_EQ(column(in, "Index"), (Texts{"#x1A00", "#x1A01", "0x1A10", "0x1A11"}));
  const pugi::xml_node slotEntries = in.last_child().child("Entry_List");
  EXPECT_EQ(childNames(slotEntries.first_child()),
            (Texts{"Original_Index", "Index", "SubIndex", "Name", "Datatype", "Bit_Len", "Position",
                   "StartBit", "Mnemonic"}));
  // The entries of the last object, slot instance 1, are written with the rewritten index 0x6020
  // next to their ESI index #x6010.
  EXPECT_EQ(column(slotEntries, "Index"), (Texts{"0x6020", "0x6020"}));
  EXPECT_EQ(column(slotEntries, "Original_Index"), (Texts{"#x6010", "#x6010"}));

  // CoE: the eleven attribute texts in this order, then the objects and init commands.
  const pugi::xml_node coe = device.child("CoE");
  EXPECT_EQ(childNames(coe),
            (Texts{"SdoInfo", "PdoAssign", "PdoConfig", "PdoUpload", "CompleteAccess",
                   "SegmentedSdo", "DiagHistory", "SdoUploadWithMaxLength", "TimeDistribution",
                   "EdsFile", "DS402Channels", "CoE_Object_List", "InitCmd_List"}));
  EXPECT_EQ(xml::childText(coe, "EdsFile"), "full.eds");
  // An attribute element is written even when its text is empty.
  EXPECT_EQ(xml::childText(coe, "PdoUpload"), "");
  EXPECT_EQ(
      childNames(coe.child("CoE_Object_List").first_child()),
      (Texts{"Enable", "Index", "SubIndex", "Name", "Type", "BitLength", "BitOffset", "Access",
             "PositionRead", "BitAddressRead", "TimeRead", "PositionWrite", "BitAddressWrite",
             "OnChangeWrite", "OnCMDWrite", "OnTimerWrite", "TimeWrite", "Mnemonic"}));
  EXPECT_EQ(column(coe.child("CoE_Object_List"), "Access"), (Texts{"ro", "rw", "rw", "wo"}));
  EXPECT_EQ(column(coe.child("InitCmd_List"), "Index"), (Texts{"0x8000", "0x8010", "0x1C12"}));

  // The image builder reads what the writer wrote.
  const std::vector<TEtherCAT_Master_Device> image = Read_EtherCAT_Master(text, kBank2Address);
  ASSERT_EQ(image.size(), 1u);
  EXPECT_EQ(image[0].vendor_id, 0xABCDu);
  EXPECT_EQ(image[0].product_code, 0x1234u);
  EXPECT_EQ(image[0].revision_number, 0x20001u);
  EXPECT_EQ(image[0].pd_conf.start_address_in, 0x1300u);
  EXPECT_EQ(image[0].ProcessDataIn.size(), 4u);
  EXPECT_EQ(image[0].ProcessDataIn[3].index, 0x1A11);
  EXPECT_EQ(image[0].ProcessDataIn[3].Alignment, 2);
  EXPECT_EQ(image[0].CoE.EdsFile, "full.eds");
  EXPECT_EQ(image[0].CoE.init_command.size(), 3u);
}

TEST(ConfigurationDocumentTest, DeviceWithoutCoeElementInputsOrSlots) {
  Project project;
  // Device 1 of the fixture has no CoE in its mailbox, no slots and only an output sync manager
  // for process data.
  TESI_File plain = project.slave(1);
  // The device has a dictionary, so CoE objects, but no CoE in its mailbox.
  ASSERT_EQ(plain.COE_Objects_List.size(), 1u);
  // The object is changed on a copy and stored back with Set.
  TCOE_Object object = plain.COE_Objects_List[0];
  object.Enable = true;
  object.PositionRead = "7";
  plain.COE_Objects_List.Set(0, object);

  const std::string text = configurationDocument({plain});
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(text.c_str()));
  const pugi::xml_node device = firstDevice(document);
  // Without CoE in the mailbox, no CoE element is written even though the slave holds CoE objects.
  EXPECT_FALSE(device.child("CoE"));
  EXPECT_TRUE(device.child("Slots_Conf"));
  // Slots_Conf is always written, here with no children.
  EXPECT_FALSE(device.child("Slots_Conf").first_child());
  EXPECT_EQ(xml::childText(device, "Alignment"), "0");
  // These values appear without the eight-digit padding the first device's identifiers have.
  EXPECT_EQ(xml::childText(device, "Product_Code"), "0x2");
  EXPECT_EQ(xml::childText(device, "Revision_Number"), "1");
  // Only the sync managers the device has are written: outputs for process data, inputs for the
  // mailbox.
  EXPECT_EQ(childNames(device.child("ProcessData_Conf")),
            (Texts{"Start_Address_Out", "Min_Size_Out", "Max_Size_Out", "Default_Size_Out",
                   "Control_Byte_Out", "Enable_Out"}));
  EXPECT_EQ(childNames(device.child("Mailbox_Conf")),
            (Texts{"Start_Address_In", "Min_Size_In", "Max_Size_In", "Default_Size_In",
                   "Control_Byte_In", "Enable_In"}));

  // The CoE settings are not kept: the next opening derives the objects afresh.
  ASSERT_TRUE(Save_Configuration(project.document, {plain}));
  const std::vector<TESI_File> loaded = Load_Configuration(project.document, project.esi);
  ASSERT_EQ(loaded.size(), 1u);
  // The Enable and PositionRead set above are gone after loading, because no CoE element carried
  // them.
  EXPECT_FALSE(loaded[0].COE_Objects_List[0].Enable);
  EXPECT_EQ(loaded[0].COE_Objects_List[0].PositionRead, "");
}

TEST(ConfigurationDocumentTest, InsertedObjectsAreWrittenAsCataloguePositions) {
  Project project;
  TESI_File slave = project.slave(0);
  ASSERT_EQ(slave.List_In_Elemnts_PDO.size(), 2u);
  // An object that is not in the slave's own catalogue List_In_Elemnts_PDO.
  const TPDOMapVar foreign{"Other", "#x5000", "0", "UINT", "16"};
  // List_AddPDO holds pointers. foreign is a local that outlives every use within this test.
  slave.TxPdo_Map[0].List_AddPDO = {&slave.List_In_Elemnts_PDO[1], &foreign,
                                    &slave.List_In_Elemnts_PDO[0]};
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(configurationDocument({slave}).c_str()));
  const pugi::xml_node added = firstDevice(document)
                                   .child("PDO_Mapping")
                                   .child("PDO_Mapping_Inputs")
                                   .first_child()
                                   .child("Add_PDO_List");
  // Inserted objects are written as their index in List_In_Elemnts_PDO: element [1] then [0] give
  // "1", "0". The foreign object has no index there and is left out.
  EXPECT_EQ(column(added, "Index"), (Texts{"1", "0"}));
}

TEST(ConfigurationDocumentTest, SaveLoadSaveKeepsEveryUserField) {
  Project project;
  // Two slaves of device 0 check that equal devices are saved and restored apart.
  std::vector<TESI_File> list = {project.slave(0), project.slave(1), project.slave(0)};
  TESI_File& a = list[0];
  a.Enable = false;
  a.NodeAddress = "1001";
  // Leading and trailing blanks, "&", "<" and ">" must all survive escaping and reading.
  a.Mnemonic = "  line start & <end>  ";
  // The second instance gets the output module.
  TModuleForSlot& instance = a.Slots_List[0].Select_Module[1];
  instance.ModuleIdent = "#x00000002";
  instance.ModuleClass = "OUT";
  instance.Name = "Output module";
  // After the module choice changes, the instance's slot process data is deleted and added again
  // for the new module. Then indices and init commands are recomputed, so the model matches the
  // new module before saving.
  a.Delete_PD_Slot(0, 1);
  a.Add_PD_Slot(0, 1, "#x00000002");
  a.CalcNewIndex();
  a.Prepare_Init_Command();
  // PDO choices: In B unmapped, an ESI entry removed, objects inserted, an optional PDO mapped.
  a.TxPdo_Map[1].PDO_Map_Select = false;
  a.TxPdo_Map[0].EntryList[2].Removed = true;
  a.TxPdo_Map[0].List_AddPDO = {&a.List_In_Elemnts_PDO[1]};
  a.RxPdo_Map[1].PDO_Map_Select = true;
  a.RxPdo_Map[1].List_AddPDO = {&a.List_Out_Elemnts_PDO[0], &a.List_Out_Elemnts_PDO[1]};
  // The process data lists are rebuilt after the PDO choices so that they reflect the mapping.
  // fillProcessData comes after the rebuild so its positions land on the rebuilt lists.
  a.Delete_List_PDO_In();
  a.Delete_List_PDO_Out();
  a.Create_List_PDO_In();
  a.Create_List_PDO_Out();
  // Different bases keep the three slaves' positions apart: 10, 100 and 200 upward.
  fillProcessData(a, 10);
  fillProcessData(list[1], 100);
  fillProcessData(list[2], 200);
  TCOE_Object o = a.COE_Objects_List[1];
  o.Enable = true;
  o.PositionRead = "5";
  o.BitAddressRead = "1";
  o.TimeRead = "100";
  o.PositionWrite = "6";
  o.BitAddressWrite = "8";
  o.TimeWrite = "250";
  o.OnChangeWrite = true;
  o.OnTimerWrite = true;
  o.Mnemonic = "counter";
  a.COE_Objects_List.Set(1, o);
  list[1].Mnemonic = " ";
  list[2].NodeAddress = "$10";

  std::string error;
  ASSERT_TRUE(Save_Configuration(project.document, list, &error)) << error;
  const std::string saved = test::readFile(project.document);
  const std::vector<TESI_File> loaded = Load_Configuration(project.document, project.esi);
  ASSERT_EQ(loaded.size(), 3u);
  // The main check: the reloaded model written again gives exactly the bytes that were saved.
  EXPECT_EQ(configurationDocument(loaded), saved);

  const TESI_File& b = loaded[0];
  EXPECT_FALSE(b.Enable);
  EXPECT_EQ(b.NodeAddress, "1001");
  EXPECT_EQ(b.Mnemonic, "  line start & <end>  ");
  EXPECT_EQ(loaded[1].Mnemonic, " ");
  EXPECT_EQ(loaded[2].NodeAddress, "$10");
  // The second instance keeps the output module chosen above.
  EXPECT_EQ(b.Slots_List[0].Select_Module[1].ModuleIdent, "#x00000002");
  EXPECT_EQ(b.Slots_List[0].Select_Module[1].Name, "Output module");
  ASSERT_EQ(b.PD_Out_Slot_List.size(), 1u);
  // Only the changed instance has output slot data, and it is restored with its instance number 1.
  EXPECT_EQ(b.PD_Out_Slot_List[0].Slot_InstanceNo, 1);
  EXPECT_EQ(b.PD_In_Slot_List.size(), 1u);
  EXPECT_FALSE(b.TxPdo_Map[1].PDO_Map_Select);
  EXPECT_TRUE(b.TxPdo_Map[0].EntryList[2].Removed);
  ASSERT_EQ(b.TxPdo_Map[0].List_AddPDO.size(), 1u);
  // The restored pointer points into b's own catalogue, not into the saved slave's.
  EXPECT_EQ(b.TxPdo_Map[0].List_AddPDO[0], &b.List_In_Elemnts_PDO[1]);
  ASSERT_EQ(b.PD_In_List.size(), 1u);
  // The inserted object is appended to the first input object, so its last entry is the
  // catalogue's "Counter".
  EXPECT_EQ(b.PD_In_List[0].Entry_List.back().Name, "Counter");
  ASSERT_EQ(b.PD_Out_List.size(), 2u);
  EXPECT_EQ(b.PD_Out_List[1].Entry_List.size(), 3u);
  // TxPdo 1 is unmapped, so one input object remains. Its three entries (one removed, one
  // inserted) took 10 to 12, and the one input slot object then took 13 and 14.
  EXPECT_EQ(positions(b.PD_In_List), (Texts{"10", "11", "12"}));
  EXPECT_EQ(positions(b.PD_In_Slot_List), (Texts{"13", "14"}));
  // The second entry had k = 11, so StartBit is 11 % 8 = 3.
  EXPECT_EQ(b.PD_In_List[0].Entry_List[1].StartBit, "3");
  EXPECT_EQ(b.PD_In_List[0].Entry_List[1].Mnemonic, "entry 11");
  const TCOE_Object c = b.COE_Objects_List[1];
  EXPECT_TRUE(c.Enable);
  // The three read fields "5", "1" and "100" joined.
  EXPECT_EQ(c.PositionRead + c.BitAddressRead + c.TimeRead, "51100");
  EXPECT_EQ(c.PositionWrite + "/" + c.BitAddressWrite + "/" + c.TimeWrite, "6/8/250");
  EXPECT_TRUE(c.OnChangeWrite);
  EXPECT_FALSE(c.OnCMDWrite);
  EXPECT_TRUE(c.OnTimerWrite);
  EXPECT_EQ(c.Mnemonic, "counter");
  // An object the user did not touch stays disabled.
  EXPECT_FALSE(b.COE_Objects_List[0].Enable);
}

// A document of the given EtherCAT_Device elements.
std::string documentOf(const std::string& devices) {
  // A minimal document: the root and device list with the given device elements and nothing else.
  return "<EtherCAT_Master><EtherCAT_List_Devices>" + devices +
         "</EtherCAT_List_Devices></EtherCAT_Master>";
}

std::string deviceOf(const std::string& file, const std::string& index,
                     const std::string& more = "") {
  // A device element with only file name and index, followed by any extra children in `more`.
  return "<EtherCAT_Device><ESI_FileName>" + file + "</ESI_FileName><Device_Index>" + index +
         "</Device_Index>" + more + "</EtherCAT_Device>";
}

TEST(ConfigurationDocumentTest, SlavesThatCannotBeRebuiltAreKeptUnresolved) {
  Project project;
  // Copies of the file where a name with a folder part would find them.
  std::filesystem::copy_file(kFixture, project.folder / "configuration.xml");
  std::filesystem::create_directories(project.esi / "sub");
  std::filesystem::copy_file(kFixture, project.esi / "sub" / "configuration.xml");
  // An ESI file that ends in the middle of its elements, so decoding it fails.
  project.folder.write("ESI_Files/broken.xml", "<EtherCATInfo><Descriptions><Devices>");
  struct Case {
    std::string text;
    std::size_t resolved;
    std::size_t unresolved;
  };
  // Index texts: "$1" resolves as device 1. Non-numbers, empty, negative and out-of-range indices
  // ("2" and "7" here) leave the slave unresolved. So do a missing name, a missing or broken file,
  // and any name with a parent, a subfolder or an absolute path, although copies exist at those
  // places.
  const std::vector<Case> cases = {
      {documentOf(deviceOf("configuration.xml", "1")), 1, 0},
      {documentOf(deviceOf("configuration.xml", "$1")), 1, 0},
      {documentOf(deviceOf("configuration.xml", "x")), 0, 1},
      {documentOf(deviceOf("configuration.xml", "")), 0, 1},
      {documentOf(deviceOf("configuration.xml", "-1")), 0, 1},
      {documentOf(deviceOf("configuration.xml", "2")), 0, 1},
      {documentOf("<EtherCAT_Device><Device_Index>0</Device_Index></EtherCAT_Device>"), 0, 1},
      {documentOf(deviceOf("missing.xml", "0")), 0, 1},
      {documentOf(deviceOf("broken.xml", "0")), 0, 1},
      {documentOf(deviceOf("../configuration.xml", "0")), 0, 1},
      {documentOf(deviceOf("..", "0")), 0, 1},
      {documentOf(deviceOf("sub/configuration.xml", "0")), 0, 1},
      {documentOf(deviceOf("sub\\configuration.xml", "0")), 0, 1},
      {documentOf(deviceOf(kFixture.string(), "0")), 0, 1},
      // Children of the list are taken by position, whatever their name.
      {documentOf("<Device><ESI_FileName>configuration.xml</ESI_FileName>"
                  "<Device_Index>0</Device_Index></Device><!-- note -->"),
       1, 0},
      {documentOf(deviceOf("missing.xml", "0") + deviceOf("configuration.xml", "0") +
                  deviceOf("configuration.xml", "7") + deviceOf("configuration.xml", "1")),
       2, 2},
  };
  for (const Case& c : cases) {
    const ConfigurationRead read = readConfigurationText(c.text, project.esi);
    // Unresolved slaves never make the read fail. They stay in DevList in place of the slave.
    EXPECT_TRUE(read.ok()) << c.text << ": " << read.error;
    EXPECT_EQ(read.DevList.size(), c.resolved + c.unresolved) << c.text;
    EXPECT_EQ(read.unresolvedCount(), c.unresolved) << c.text;
    for (const TESI_File& slave : read.DevList) {
      // Unresolved slaves are kept as read; only resolved ones are prepared.
      if (slave.Unresolved()) continue;
      // Every resolved slave is prepared like a new one, even from a bare entry.
      EXPECT_FALSE(slave.PD_Out_List.empty()) << c.text;
      EXPECT_FALSE(slave.COE_Objects_List.empty()) << c.text;
    }
  }
}

TEST(ConfigurationDocumentTest, DocumentsThatCannotBeReadWholeAreRefused) {
  Project project;
  struct Case {
    std::string text;
    std::string error;  // the start of the reason
  };
  const std::vector<Case> cases = {
      {"", "line 1, column 1: No document element found"},
      {"not a document <", "line 1, column 16: Could not determine tag type"},
      {"<EtherCAT_Master><EtherCAT_List_Devices>\n" + deviceOf("configuration.xml", "0"),
       "line 2, column "},
      {"<Other>" + deviceOf("configuration.xml", "0") + "</Other>",
       "the document is not an EtherCAT master configuration"},
      {"<EtherCAT_Master>" + deviceOf("configuration.xml", "0") + "</EtherCAT_Master>",
       "EtherCAT_Master has no EtherCAT_List_Devices"},
      {documentOf(deviceOf("configuration.xml", "0", std::string("<Mnemonic>a\0b</Mnemonic>", 24))),
       "line 1, column "},
  };
  for (const Case& c : cases) {
    const ConfigurationRead read = readConfigurationText(c.text, project.esi);
    EXPECT_FALSE(read.ok()) << c.text;
    // Only the start of the reason is compared, so any text after it may change.
    EXPECT_EQ(read.error.substr(0, c.error.size()), c.error) << c.text;
    // The old entry points give an empty line, never a partial one.
    EXPECT_TRUE(configurationFromText(c.text, project.esi).empty()) << c.text;
  }
}

TEST(ConfigurationDocumentTest, EnableNodeAddressAndMnemonic) {
  Project project;
  struct Case {
    std::string more;
    bool enabled;
  };
  // Only the exact text "False" disables a slave. Other spellings, "0" and a missing element all
  // leave it enabled.
  const std::vector<Case> cases = {{"<Enable>False</Enable>", false},
                                   {"<Enable>false</Enable>", true},
                                   {"<Enable>FALSE</Enable>", true},
                                   {"<Enable>0</Enable>", true},
                                   {"", true}};
  for (const Case& c : cases) {
    const std::vector<TESI_File> loaded =
        configurationFromText(documentOf(deviceOf("configuration.xml", "0", c.more)), project.esi);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].Enable, c.enabled) << c.more;
    // Without NodeAddress and Mnemonic elements, both fields stay empty.
    EXPECT_EQ(loaded[0].NodeAddress, "");
    EXPECT_EQ(loaded[0].Mnemonic, "");
  }
}

TEST(ConfigurationDocumentTest, ProcessDataSlotPartStartsAtTheFirstSlotObject) {
  Project project;
  TESI_File slave = project.slave(0);
  // With base 10, the device entries get 10 to 13 and the slot entries 14 to 17.
  fillProcessData(slave, 10);  // inputs: 3 + 1 entries of the device, 2 + 2 of the slots
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(configurationDocument({slave}).c_str()));
  // Leave out the device's second input object: the slot part still starts at the first
  // slot object of the model.
  pugi::xml_node in = firstDevice(document).child("ProcessData_List_Input");
  // Removes the device's second input object, the one whose single entry had Position 13.
  in.remove_child(in.first_child().next_sibling());
  const std::vector<TESI_File> loaded =
      configurationFromText(xml::toString(document, false), project.esi);
  ASSERT_EQ(loaded.size(), 1u);
  // The missing object's entry keeps an empty position.
  EXPECT_EQ(positions(loaded[0].PD_In_List), (Texts{"10", "11", "12", ""}));
  // The slot entries keep 14 to 17. The slot part is matched from the first slot object, not
  // counted on from the device objects.
  EXPECT_EQ(positions(loaded[0].PD_In_Slot_List), (Texts{"14", "15", "16", "17"}));
}

TEST(ConfigurationDocumentTest, RestoringStopsAtTheFirstMismatchAndIgnoresSurplus) {
  Project project;
  TESI_File slave = project.slave(0);
  fillProcessData(slave, 10);
  // Marks the last CoE object so that its restoring can be checked past the surplus one.
  TCOE_Object o = slave.COE_Objects_List[3];
  o.Mnemonic = "last";
  slave.COE_Objects_List.Set(3, o);
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(configurationDocument({slave}).c_str()));
  const pugi::xml_node device = firstDevice(document);

  // Inputs: an entry the second object does not have ends the restoring there.
  pugi::xml_node in = device.child("ProcessData_List_Input");
  pugi::xml_node secondEntries = in.first_child().next_sibling().child("Entry_List");
  // The second input object's entry list gets a duplicate of its first entry, one more than the
  // model has.
  secondEntries.append_copy(secondEntries.first_child());
  // Outputs: an object without Is_Slot ends the restoring there.
  pugi::xml_node out = device.child("ProcessData_List_Output");
  out.last_child().remove_child("Is_Slot");
  // Surplus slots, instances, PDOs, CoE objects, and inserted objects out of range.
  pugi::xml_node slots = device.child("Slots_Conf");
  pugi::xml_node modules = slots.first_child().child("Selected_Modules");
  // One more module instance than the slot has, then one more slot than the device has.
  modules.append_copy(modules.first_child());
  slots.append_copy(slots.first_child());
  // The first instance's module stays; a missing element leaves its field empty.
  modules.first_child().remove_child("Name_Class");
  pugi::xml_node inputs = device.child("PDO_Mapping").child("PDO_Mapping_Inputs");
  inputs.append_copy(inputs.first_child());
  pugi::xml_node firstEntries = inputs.first_child().child("Entry_List");
  // A surplus TxPdo and a surplus entry in the first TxPdo's list, both beyond the model.
  firstEntries.append_copy(firstEntries.first_child());
  pugi::xml_node added = inputs.first_child().child("Add_PDO_List");
  // "99" is out of range, "-1" and "x" are not valid indices. Only "1" is taken, as the object at
  // catalogue index 1.
  for (const char* index : {"99", "-1", "x", "1"}) {
    xml::appendTextElement(added.append_child("Add_PDO"), "Index", index);
  }
  pugi::xml_node objects = device.child("CoE").child("CoE_Object_List");
  // A fifth CoE object where the device has four.
  objects.append_copy(objects.first_child());

  const std::vector<TESI_File> loaded =
      configurationFromText(xml::toString(document, false), project.esi);
  ASSERT_EQ(loaded.size(), 1u);
  const TESI_File& b = loaded[0];
  // The first object now ends with the inserted object, which the document does not have.
  EXPECT_EQ(positions(b.PD_In_List), (Texts{"10", "11", "12", "", "13"}));
  // Restoring stopped before the slot part, so every slot entry keeps an empty position.
  EXPECT_EQ(positions(b.PD_In_Slot_List), (Texts{"", "", "", ""}));
  // The output object lost its Is_Slot, so its entry gets no position, and the output slot list is
  // empty.
  EXPECT_EQ(positions(b.PD_Out_List), (Texts{""}));
  EXPECT_EQ(positions(b.PD_Out_Slot_List), (Texts{}));
  // The surplus slot and instance are ignored; the model keeps its own counts.
  EXPECT_EQ(b.Slots_List.size(), 1u);
  EXPECT_EQ(b.Slots_List[0].Select_Module.size(), 2u);
  EXPECT_EQ(b.Slots_List[0].Select_Module[0].ModuleIdent, "#x00000001");
  // The missing Name_Class leaves ModuleClass empty while ModuleIdent is still restored.
  EXPECT_EQ(b.Slots_List[0].Select_Module[0].ModuleClass, "");
  ASSERT_EQ(b.TxPdo_Map[0].List_AddPDO.size(), 1u);
  EXPECT_EQ(b.TxPdo_Map[0].List_AddPDO[0], &b.List_In_Elemnts_PDO[1]);
  // The surplus CoE object is ignored, and the fourth keeps its mnemonic.
  EXPECT_EQ(b.COE_Objects_List.size(), 4u);
  EXPECT_EQ(b.COE_Objects_List[3].Mnemonic, "last");
}

// A user field is read from the first child of its name only, whatever follows it, and its
// text joins every text part of the element.
TEST(ConfigurationDocumentTest, UserFieldsComeFromTheFirstChildOfTheirName) {
  Project project;
  TESI_File slave = project.slave(0);
  fillProcessData(slave, 10);
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(configurationDocument({slave}).c_str()));
  const pugi::xml_node device = firstDevice(document);
  pugi::xml_node object = device.child("CoE").child("CoE_Object_List").first_child();
  // The written Mnemonic is empty, so this text becomes its only text.
  object.child("Mnemonic").append_child(pugi::node_pcdata).set_value("first");
  xml::appendTextElement(object, "Mnemonic", "second");
  xml::appendTextElement(object, "Enable", "1");  // the first Enable, "0", counts
  // Changes the text of OnCMDWrite's first child, the written flag text.
  object.child("OnCMDWrite").first_child().set_value("1");
  pugi::xml_node time = object.child("TimeRead");
  // TimeRead gets the parts "12", a comment and CDATA "34"; the expected result is "1234".
  time.append_child(pugi::node_pcdata).set_value("12");
  time.append_child(pugi::node_comment).set_value("note");
  time.append_child(pugi::node_cdata).set_value("34");
  pugi::xml_node entry =
      device.child("ProcessData_List_Input").first_child().child("Entry_List").first_child();
  // A second Position after the written one, which must not replace 10.
  xml::appendTextElement(entry, "Position", "99");

  const std::vector<TESI_File> loaded =
      configurationFromText(xml::toString(document, false), project.esi);
  ASSERT_EQ(loaded.size(), 1u);
  const TCOE_Object o = loaded[0].COE_Objects_List[0];
  EXPECT_EQ(o.Mnemonic, "first");
  EXPECT_FALSE(o.Enable);
  EXPECT_TRUE(o.OnCMDWrite);
  EXPECT_EQ(o.TimeRead, "1234");
  EXPECT_EQ(loaded[0].PD_In_List[0].Entry_List[0].Position, "10");
}

// Replaces the first `from` in `text` at or after `start` with `to`.
void replaceFirst(std::string& text, const std::string& from, const std::string& to,
                  std::size_t start = 0) {
  const std::size_t at = text.find(from, start);
  // On failure, ASSERT returns only from this helper. The calling test goes on with the text
  // unchanged.
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// A field's text is the parts of its own text joined, however they are marked up: child
// elements and comments are left out, CDATA counts, a blank-only text is kept. Alike for the
// slave's own fields, its process data and its CoE objects, for texts and for flags.
TEST(ConfigurationDocumentTest, FieldTextsJoinTheirOwnTextParts) {
  Project project;
  TESI_File slave = project.slave(0);
  // Markers placed in one field of each kind: a slave field, a process data entry and a CoE object
  // field.
  slave.NodeAddress = "@node@";
  slave.PD_In_List.at(0).Entry_List.at(0).Position = "@position@";
  TCOE_Object object = slave.COE_Objects_List[0];
  object.Mnemonic = "@mnemonic@";
  slave.COE_Objects_List.Set(0, object);
  const std::string saved = configurationDocument({slave});
  // Pairs of markup put in place of each marker and the text expected back. Blanks are kept when
  // they are the only content, but the blanks around "<x/>" are dropped.
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"ab", "ab"},
      {" ", " "},
      {"", ""},
      {"a &amp; b", "a & b"},
      {"ab<x/>cd", "abcd"},
      {"<x>in</x>cd", "cd"},
      {"<x/>", ""},
      {"  <x/>  ", ""},
      {"<![CDATA[q]]>r", "qr"},
      {"q<![CDATA[r]]>", "qr"},
      {"a<!--n-->b", "ab"},
      {"<!--n-->b", "b"},
  };
  for (const auto& [markup, expected] : texts) {
    std::string text = saved;
    // Each marker appears once in the saved text, so the first match is the field set above.
    for (const char* marker : {"@node@", "@position@", "@mnemonic@"})
      replaceFirst(text, marker, markup);
    const ConfigurationRead read = readConfigurationText(text, project.esi);
    ASSERT_TRUE(read.ok()) << markup << ": " << read.error;
    ASSERT_EQ(read.DevList.size(), 1u);
    const TESI_File& b = read.DevList[0];
    EXPECT_EQ(b.NodeAddress, expected) << markup;
    EXPECT_EQ(b.PD_In_List.at(0).Entry_List.at(0).Position, expected) << markup;
    EXPECT_EQ(b.COE_Objects_List[0].Mnemonic, expected) << markup;
  }
  // A flag is set only when the joined own text is exactly "1". " 1", the "11" of "1<!--n-->1" and
  // text only inside a child element all read as unset.
  const std::vector<std::pair<std::string, bool>> flags = {
      {"1", true},
      {"0", false},
      {"", false},
      {" 1", false},
      {"<x>1</x>", false},
      {"1<!--n-->1", false},
      {"<![CDATA[1]]>", true},
      {"1<x/>", true},
      {"<x/>1", true},
      {"<!--n-->1", true},
  };
  for (const auto& [markup, enabled] : flags) {
    std::string text = saved;
    // The first CoE object's Enable; the slave's own Enable comes before the list.
    replaceFirst(text, "<Enable>0</Enable>", "<Enable>" + markup + "</Enable>",
                 text.find("<CoE_Object_List>"));
    const ConfigurationRead read = readConfigurationText(text, project.esi);
    ASSERT_TRUE(read.ok()) << markup << ": " << read.error;
    ASSERT_EQ(read.DevList.size(), 1u);
    EXPECT_EQ(read.DevList[0].COE_Objects_List[0].Enable, enabled) << markup;
  }
}

// A document that breaks late is refused at the place a plain parse of its text names, read
// from a file (parsed in place, the place counted in a fresh copy) or from a text; the file
// stays as it was.
TEST(ConfigurationDocumentTest, LateParseFailureIsPlacedExactly) {
  Project project;
  ASSERT_TRUE(Save_Configuration(project.document, {project.slave(0), project.slave(1)}));
  const std::string saved = test::readFile(project.document);
  // The last closing Access tag. Nine is its length, so the first case swaps it for one with
  // another name and the others insert before it.
  const std::size_t last = saved.rfind("</Access>");
  ASSERT_NE(last, std::string::npos);
  const std::vector<std::string> broken = {
      saved.substr(0, last) + "</Accesx>" + saved.substr(last + 9),
      saved.substr(0, last) + "<a b>" + saved.substr(last),
      saved.substr(0, last) + "\xC3\xA9<" + saved.substr(last),
      saved.substr(0, saved.size() - 20),
  };
  for (const std::string& text : broken) {
    pugi::xml_document plain;
    // The plain parse uses the same flags the expected error is computed with. Its offset gives
    // the place the readers must report.
    const pugi::xml_parse_result result = plain.load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    ASSERT_FALSE(result);
    EXPECT_GT(xml::textPosition(text, result.offset).line, 100u);  // past the first slave
    const std::string expected = xml::parseFailureText(text, result);
    project.folder.write("EtherCAT_Master.xml", text);
    EXPECT_EQ(readConfiguration(project.document, project.esi).error, expected);
    EXPECT_EQ(readConfigurationText(text, project.esi).error, expected);
    // Reading the broken file leaves its bytes as they were.
    EXPECT_EQ(test::readFile(project.document), text);
  }
}

TEST(ConfigurationDocumentTest, DeletedEsiFileKeepsItsSlaveUnresolved) {
  Project project;
  // A second name for the same ESI, removed after saving.
  std::filesystem::copy_file(kFixture, project.esi / "other.xml");
  ASSERT_TRUE(Save_Configuration(
      project.document, {project.slave(0), project.slave(1, "other.xml"), project.slave(1)}));
  std::filesystem::remove(project.esi / "other.xml");
  const std::vector<TESI_File> loaded = Load_Configuration(project.document, project.esi);
  ASSERT_EQ(loaded.size(), 3u);
  EXPECT_EQ(loaded[0].DeviceIndex, 0);
  // The slave of the deleted file stays in its place, unresolved, and keeps the file name it was
  // saved with.
  EXPECT_TRUE(loaded[1].Unresolved());
  EXPECT_EQ(loaded[1].ESIFileName, "other.xml");
  // The slaves around it are still restored to their own devices.
  EXPECT_EQ(loaded[2].DeviceIndex, 1);
  EXPECT_EQ(loaded[2].ESIFileName, "configuration.xml");
}

TEST(ConfigurationDocumentTest, SlavesOfOneFileShareOneDecode) {
  Project project;
  ASSERT_TRUE(
      Save_Configuration(project.document, {project.slave(0), project.slave(1), project.slave(0)}));
  EsiCache cache;
  const std::vector<TESI_File> loaded = Load_Configuration(project.document, project.esi, &cache);
  ASSERT_EQ(loaded.size(), 3u);
  // Three slaves of one file cost one decode.
  EXPECT_EQ(cache.decodeCount(), 1u);
  // The slaves of one device share one decoded EtherCATInfo.
  EXPECT_EQ(loaded[0].EtherCATInfo, loaded[2].EtherCATInfo);
  // Opening again reuses the decoded file as long as it is unchanged.
  EXPECT_EQ(Load_Configuration(project.document, project.esi, &cache).size(), 3u);
  // A second load through the same cache decodes nothing while the file is unchanged.
  EXPECT_EQ(cache.decodeCount(), 1u);
}

TEST(ConfigurationDocumentTest, MissingDocumentAndFailedWrite) {
  Project project;
  // A document that does not exist gives an empty line.
  EXPECT_TRUE(Load_Configuration(project.document, project.esi).empty());
  ASSERT_TRUE(Save_Configuration(project.document, {}));
  // An empty line is still written as a root with an empty, self-closing device list.
  EXPECT_EQ(test::readFile(project.document),
            "<EtherCAT_Master>\n<EtherCAT_List_Devices />\n</EtherCAT_Master>\n");
  std::string error;
  // Writing into a folder that does not exist fails and fills the error text.
  EXPECT_FALSE(
      Save_Configuration(project.folder / "no such folder" / "EtherCAT_Master.xml", {}, &error));
  EXPECT_FALSE(error.empty());
}

// A long read or write reports each slave and stops when asked; a stopped save leaves the
// document as it was and no temporary file behind.
TEST(ConfigurationDocumentTest, ProgressIsReportedAndCancelStopsWithoutChange) {
  Project project;
  const std::vector<TESI_File> line = {project.slave(0), project.slave(1), project.slave(0)};
  ASSERT_TRUE(Save_Configuration(project.document, line));
  const std::string saved = test::readFile(project.document);

  std::vector<std::size_t> seen;
  // The callback gets the count done and the total. It is called once before the first slave and
  // once after each, so three slaves give 0, 1, 2, 3.
  ConfigurationRead read = readConfiguration(project.document, project.esi, nullptr,
                                             [&](std::size_t done, std::size_t total) {
                                               EXPECT_EQ(total, 3u);
                                               seen.push_back(done);
                                               return true;
                                             });
  EXPECT_TRUE(read.ok());
  EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1, 2, 3}));

  // Returning false at done == 2 stops the read with the two slaves already read. The result is
  // marked cancelled and not ok.
  read = readConfiguration(project.document, project.esi, nullptr,
                           [](std::size_t done, std::size_t) { return done < 2; });
  EXPECT_TRUE(read.cancelled);
  EXPECT_FALSE(read.ok());
  EXPECT_EQ(read.DevList.size(), 2u);

  std::vector<TESI_File> changed = line;
  changed.pop_back();
  std::string error;
  // Cancelled after the first slave, the save reports "cancelled" and keeps the saved document.
  EXPECT_FALSE(Save_Configuration(project.document, changed, &error,
                                  [](std::size_t done, std::size_t) { return done < 1; }));
  EXPECT_EQ(error, "cancelled");
  EXPECT_EQ(test::readFile(project.document), saved);
  // Any temporary file left by the save would make a third entry.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(project.folder.path()),
                          std::filesystem::directory_iterator()),
            2);  // ESI_Files and the document
}

// The fingerprint stands for the bytes Save_Configuration writes.
TEST(ConfigurationDocumentTest, FingerprintFollowsTheDocument) {
  Project project;
  std::vector<TESI_File> line = {project.slave(0), project.slave(1)};
  // The fingerprint is computed from the slaves without asking for the document text.
  const ContentFingerprint before = configurationFingerprint(line);
  // The same bytes in other pieces give the same fingerprint.
  const std::string document = configurationDocument(line);
  // Pieces of 1, 3 and 8 bytes split the document everywhere; 4096 covers it in few pieces.
  for (const std::size_t piece : {1, 3, 8, 4096}) {
    FingerprintSink text;
    // substr stops at the end of the text, so the last piece may be shorter.
    for (std::size_t at = 0; at < document.size(); at += piece)
      text.write(std::string_view(document).substr(at, piece));
    EXPECT_EQ(before, text.fingerprint()) << piece;
  }
  // The fingerprint's length is the byte count of the document.
  EXPECT_EQ(before.length, configurationDocument(line).size());
  line[1].Mnemonic += "x";
  EXPECT_NE(configurationFingerprint(line), before);
  // Undoing the change gives the first fingerprint again, so it depends on the content only.
  line[1].Mnemonic.pop_back();
  EXPECT_EQ(configurationFingerprint(line), before);
  // An empty line still writes a root and list, and its fingerprint differs from that of two
  // slaves.
  EXPECT_NE(configurationFingerprint({}), before);
}

}  // namespace
}  // namespace quillon
