/*
 * Tests that EtherCAT master XML is turned into device records by Read_EtherCAT_Master and then
 * into a bank 2 byte image by Write_Bank2, and that Build_Banks and Save_Banks produce and store
 * both bank files. Small helpers assemble the XML text, so each test sets only the parts it
 * checks. Read_EtherCAT_Master assigns every block an address from kBank2Address onward and
 * reports the total size. Write_Bank2 must then lay the blocks out at exactly those addresses,
 * which the tests check with getLe reads at fixed offsets.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "core/image/EtherCatMasterImage.h"
#include "core/image/ImageBuilder.h"

namespace quillon {
namespace {

// One process-data entry with fixed fields: a 16-bit UINT at position 4, start bit 0; extra is
// spliced in before the closing tag.
std::string entry(const std::string& index, const std::string& extra = "") {
  return "<Entry><Index>" + index + "</Index><SubIndex>1</SubIndex><Datatype>UINT</Datatype>" +
         "<Bit_Len>16</Bit_Len><Position>4</Position><StartBit>0</StartBit>" + extra + "</Entry>";
}

// Builds a process-data object whose entries get indexes #x6000, #x6001 and so on, so each entry
// of an object is distinct.
std::string object(const std::string& index, int entries) {
  std::string xml = "<PD><Fixed>1</Fixed><Is_Slot>0</Is_Slot><Mandatory>1</Mandatory><Index>" +
                    index + "</Index><Entry_List>";
  for (int i = 0; i < entries; ++i)
    xml += entry("#x600" + std::to_string(i));
  return xml + "</Entry_List></PD>";
}

// Every CoE object shares the same read-only, 16-bit settings; only its enable text and index
// vary, so the tests can count enabled records.
std::string coeObject(const char* enable, const char* index) {
  return std::string("<Obj><Enable>") + enable + "</Enable><Index>" + index +
         "</Index><SubIndex>2</SubIndex><Access>ro</Access><BitLength>16</BitLength>"
         "<BitOffset>#x10</BitOffset><PositionRead>10</PositionRead><PositionWrite>12"
         "</PositionWrite><BitAddressRead>1</BitAddressRead><BitAddressWrite>2</BitAddressWrite>"
         "<OnChangeWrite>1</OnChangeWrite><OnCMDWrite>0</OnCMDWrite><OnTimerWrite>1"
         "</OnTimerWrite><TimeRead>100</TimeRead><TimeWrite>200</TimeWrite></Obj>";
}

// The revision text "x" is not an integer, which the header check expects to come out as
// 0xFFFFFFFF.
std::string slave(const std::string& enable, const std::string& body) {
  return "<Slave><Enable>" + enable + "</Enable><Vendor_ID>0x00000002</Vendor_ID>" +
         "<Product_Code>0x044C2C52</Product_Code><Revision_Number>x</Revision_Number>" +
         "<Node_Address>1001</Node_Address><Alignment>1</Alignment>" + body + "</Slave>";
}

// Wraps slave elements in the root and device-list elements that Read_EtherCAT_Master requires.
std::string document(const std::string& slaves) {
  return "<EtherCAT_Master><EtherCAT_List_Devices>" + slaves +
         "</EtherCAT_List_Devices></EtherCAT_Master>";
}

// The worked example: two input objects of 3 and 1 entries, one output object of 2 entries,
// CoE with a 7-character EDS file name, two enabled objects and one 4-byte init command.
const std::string kWorkedSlave =
    slave("True",
          "<ProcessData_Conf><Start_Address_In>#x1000</Start_Address_In><Start_Address_Out>#X1100"
          "</Start_Address_Out><Enable_In>1</Enable_In></ProcessData_Conf>"
          "<Mailbox_Conf><Start_Address_In>0x1800</Start_Address_In></Mailbox_Conf>"
          "<ProcessData_List_Input>" +
              object("#x1A00", 3) + object("#x1A01", 1) +
              "</ProcessData_List_Input><ProcessData_List_Output>" + object("#x1600", 2) +
              "</ProcessData_List_Output>"
              "<CoE><SdoInfo>true</SdoInfo><PdoAssign>TRUE </PdoAssign><PdoConfig>false</PdoConfig>"
              "<CompleteAccess>1</CompleteAccess><EdsFile> abc.eds </EdsFile><DS402Channels>2"
              "</DS402Channels><CoE_Object_List>" +
              coeObject("1", "#x8000") + coeObject("0", "#x8001") + coeObject("1", "#x8002") +
              "</CoE_Object_List><InitCmd_List><Cmd><Index>#x1C12</Index><SubIndex>0</SubIndex>"
              "<Data>01020304</Data></Cmd></InitCmd_List></CoE>");

// Block sizes follow from the addresses: 140-byte header, 16-byte PDO records, 12-byte entries, a
// zero-terminated name, 28-byte CoE object records and 12-byte init command records. For example,
// inputs: 2 records take 140 to 172, then 3 + 1 entries take 172 to 220.
TEST(EtherCatMasterImage, WorkedExampleOffsets) {
  std::uint64_t size = 0;
  // The size out-parameter receives the byte count of the whole image, which Write_Bank2 must
  // match.
  const auto devices = Read_EtherCAT_Master(document(kWorkedSlave), kBank2Address, &size);
  ASSERT_EQ(devices.size(), 1u);
  const TEtherCAT_Master_Device& d = devices[0];
  EXPECT_EQ(d.ProcessDataInAdd, kBank2Address + 140);
  EXPECT_EQ(d.ProcessDataIn[0].entry_Address, kBank2Address + 172);
  EXPECT_EQ(d.ProcessDataIn[1].entry_Address, kBank2Address + 208);
  // Output block: one 16-byte record at 220, then its 2 entries of 12 bytes at 236, ending at 260.
  EXPECT_EQ(d.ProcessDataOutAdd, kBank2Address + 220);
  EXPECT_EQ(d.ProcessDataOut[0].entry_Address, kBank2Address + 236);
  EXPECT_EQ(d.CoE.EdeFileAddress, kBank2Address + 260);
  // "abc.eds" is 7 characters plus a zero byte, so the object list starts at 260 + 8 = 268.
  EXPECT_EQ(d.CoE.ObjectListAddress, kBank2Address + 268);
  // Only the two enabled objects are placed: 268 + 2 * 28 = 324.
  EXPECT_EQ(d.CoE.init_command_address, kBank2Address + 324);
  // One 12-byte command record at 324 puts its data at 336, and the 4 data bytes end the image at
  // 340.
  EXPECT_EQ(d.CoE.init_command[0].dataAddress, kBank2Address + 336);
  EXPECT_EQ(size, 340u);

  const Bytes image = Write_Bank2(devices);
  ASSERT_EQ(image.size(), 340u);
  // Header fields.
  EXPECT_EQ(getLe(image, 0, 4), 2u);
  EXPECT_EQ(getLe(image, 8, 4), 0xFFFFFFFFu);  // a revision that is not an integer
  EXPECT_EQ(getLe(image, 12, 4), 1001u);
  EXPECT_EQ(getLe(image, 16, 4), 0x1000u);
  EXPECT_EQ(getLe(image, 20, 4), 0x1100u);
  EXPECT_EQ(image[50], 1);
  EXPECT_EQ(getLe(image, 52, 4), 0x1800u);
  // The DS402Channels value of 2 is stored at offset 88.
  EXPECT_EQ(getLe(image, 88, 4), 2u);
  EXPECT_EQ(getLe(image, 92, 4), 1u);
  // Nine bytes from offset 104 hold the CoE flag values that the document sets.
  EXPECT_EQ((Bytes{image.begin() + 104, image.begin() + 113}), (Bytes{1, 1, 0, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(getLe(image, 116, 4), kBank2Address + 260);
  EXPECT_EQ(getLe(image, 120, 4), 2u);
  EXPECT_EQ(getLe(image, 124, 4), 2u);  // only the enabled objects
  EXPECT_EQ(getLe(image, 132, 4), 1u);
  // First input record and its first entry.
  EXPECT_EQ((Bytes{image.begin() + 140, image.begin() + 146}), (Bytes{1, 0, 1, 1, 0, 0}));
  EXPECT_EQ(getLe(image, 146, 2), 0x1A00u);
  EXPECT_EQ(getLe(image, 148, 4), 3u);
  EXPECT_EQ(getLe(image, 152, 4), kBank2Address + 172);
  EXPECT_EQ(getLe(image, 172, 2), 0x6000u);
  EXPECT_EQ(image[174], 1);
  EXPECT_EQ(image[175], 6);  // UINT
  EXPECT_EQ(getLe(image, 176, 2), 16u);
  EXPECT_EQ(getLe(image, 178, 2), 4u);
  // Block E: the trimmed name and a zero byte.
  EXPECT_EQ((Bytes{image.begin() + 260, image.begin() + 268}),
            (Bytes{'a', 'b', 'c', '.', 'e', 'd', 's', 0}));
  // The second enabled object record.
  EXPECT_EQ(getLe(image, 268 + 28, 2), 0x8002u);
  EXPECT_EQ(image[268 + 3], 2);  // ro
  // The first enabled object record starts at 268; its bit length of 16 sits at offset 8 within
  // the record.
  EXPECT_EQ(getLe(image, 268 + 8, 4), 16u);
  // The write-trigger byte at record offset 18 is 1 | 4 for on-change on, on-command off and
  // on-timer on.
  EXPECT_EQ(image[268 + 18], 1 | 4);
  EXPECT_EQ(getLe(image, 268 + 24, 4), 200u);
  // The init command and its data.
  EXPECT_EQ(getLe(image, 324, 2), 0x1C12u);
  EXPECT_EQ(getLe(image, 328, 4), 4u);
  EXPECT_EQ(getLe(image, 332, 4), kBank2Address + 336);
  EXPECT_EQ((Bytes{image.begin() + 336, image.end()}), (Bytes{1, 2, 3, 4}));
}

// Only the exact text "True" enables a slave, so "true" and "False" are dropped and two bare
// 140-byte headers remain. With every block empty, the block addresses at header offsets 96 and
// 100 point at 280, the end of the image.
TEST(EtherCatMasterImage, OnlyExactlyTrueSlavesAndEmptyBlocks) {
  const std::string bare = slave("True", "");
  const auto devices = Read_EtherCAT_Master(
      document(slave("true", "") + bare + slave("False", "") + bare), kBank2Address);
  ASSERT_EQ(devices.size(), 2u);
  const Bytes image = Write_Bank2(devices);
  ASSERT_EQ(image.size(), 280u);
  for (std::size_t header : {0u, 140u}) {
    EXPECT_EQ(getLe(image, header + 96, 4), kBank2Address + 280);
    EXPECT_EQ(getLe(image, header + 100, 4), kBank2Address + 280);
    for (std::size_t i = 104; i < 140; ++i)
      EXPECT_EQ(image[header + i], 0) << i;
  }
}

// An empty EDS name still takes its zero byte, and empty init data takes no bytes, so both
// commands point at the same data address. The odd-length text "ABC" gains a leading zero nibble
// and becomes 0x0A 0xBC.
TEST(EtherCatMasterImage, EmptyNameEmptyDataAndBrokenDocuments) {
  const auto devices = Read_EtherCAT_Master(
      document(slave("True",
                     "<CoE><EdsFile></EdsFile><InitCmd_List><C><Index>1</Index><Data></Data></C>"
                     "<C><Index>2</Index><Data>ABC</Data></C></InitCmd_List></CoE>")),
      kBank2Address);
  ASSERT_EQ(devices.size(), 1u);
  const TEtherCAT_Master_CoE& coe = devices[0].CoE;
  EXPECT_EQ(coe.EdeFileAddress, kBank2Address + 140);
  EXPECT_EQ(coe.ObjectListAddress, kBank2Address + 141);  // the name is the zero byte alone
  EXPECT_EQ(coe.init_command[0].dataAddress, kBank2Address + 141 + 24);
  EXPECT_TRUE(coe.init_command[0].data.empty());
  EXPECT_EQ(coe.init_command[1].dataAddress, kBank2Address + 141 + 24);
  EXPECT_EQ(coe.init_command[1].data, (Bytes{0x0A, 0xBC}));
  // 141 bytes of header and name, two 12-byte command records, and 2 data bytes.
  EXPECT_EQ(Write_Bank2(devices).size(), 141u + 24 + 2);

  // Empty text, an unclosed root, a wrong root, a missing device list and bytes that are not valid
  // text all yield no devices.
  for (const char* broken : {"", "<EtherCAT_Master>", "<Other><EtherCAT_List_Devices/></Other>",
                             "<EtherCAT_Master><Nothing/></EtherCAT_Master>", "\xFF\xFE\x00"}) {
    EXPECT_TRUE(Read_EtherCAT_Master(broken, kBank2Address).empty()) << broken;
  }
}

// Bank 1 is a fixed 2048 bytes and holds the slave count at offset 1640; bank 2 is 140 header
// bytes for each bare slave.
TEST(ImageBuilder, CountsSlavesAndWritesBothFiles) {
  test::TempFolder project;
  const ProjectFiles files = Set_Files(project.path());
  const std::string bare = slave("True", "");
  project.write("EtherCAT_Master.xml", document(bare + bare + bare));
  const DeviceImages images = Build_Banks(files);
  ASSERT_TRUE(images.ok());
  EXPECT_EQ(images.slaveCount, 3u);
  EXPECT_EQ(getLe(images.bank1, 1640, 4), 3u);
  std::string error;
  ASSERT_TRUE(Save_Banks(images, files, &error)) << error;
  EXPECT_EQ(test::readFile(files.Bank1).size(), 2048u);
  EXPECT_EQ(test::readFile(files.Bank2).size(), 3u * 140);

  // A bin folder that is a file: the failure is reported, not taken for success.
  test::TempFolder other;
  // A file named bin stands where the output folder should be, so Save_Banks cannot write and must
  // name bank1.bin in the error.
  other.write("bin", "not a folder");
  EXPECT_FALSE(Save_Banks(images, Set_Files(other.path()), &error));
  EXPECT_NE(error.find("bank1.bin"), std::string::npos);
}

// 4000 * 140 = 560000 bytes exceeds the limit. The needed size is still reported, but no image is
// kept.
TEST(ImageBuilder, RefusesAnImageLargerThanTheDeviceBank) {
  test::TempFolder project;
  // 4000 slaves of 140 header bytes each exceed the 524288 bytes of the bank.
  std::string slaves;
  const std::string bare = slave("True", "");
  for (int i = 0; i < 4000; ++i)
    slaves += bare;
  project.write("EtherCAT_Master.xml", document(slaves));
  const DeviceImages images = Build_Banks(Set_Files(project.path()));
  EXPECT_EQ(images.errorMessage, kMsgImageTooLarge);
  EXPECT_EQ(images.bank2Size, 4000u * 140);
  EXPECT_TRUE(images.bank2.empty());
}

}  // namespace
}  // namespace quillon
