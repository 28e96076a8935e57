/*
 * Builds both banks from a two-slave EtherCAT document and an empty ParGen, then reads them back
 * with readDeviceImages. It checks the decoded fields and that serialising the result again gives
 * the same bank2. It then damages or truncates the images and expects every fault to appear in
 * problems.
 */
#include <gtest/gtest.h>

#include "core/image/EtherCatMasterImage.h"
#include "core/image/GeneralParameterImage.h"
#include "core/image/ImageReader.h"

namespace quillon {
namespace {

const char* kTwoSlaves =
    "<EtherCAT_Master><EtherCAT_List_Devices>"
    "<S><Enable>True</Enable><Vendor_ID>2</Vendor_ID><Alignment>1</Alignment>"
    "<ProcessData_List_Input><P><Index>#x1A00</Index><Entry_List><E><Index>#x6000</Index>"
    "<Datatype>BIT</Datatype><Bit_Len>1</Bit_Len><Position>3</Position><StartBit>5</StartBit></E>"
    "</Entry_List></P></ProcessData_List_Input><ProcessData_List_Output/>"
    "<CoE><SdoInfo>1</SdoInfo><EdsFile>Dr\xC3\xA9ve.eds</EdsFile><CoE_Object_List><O><Enable>1"
    "</Enable><Index>#x8000</Index></O></CoE_Object_List><InitCmd_List><C><Index>#x1C12</Index>"
    "<Data>0102</Data></C><C><Index>#x1C13</Index><Data></Data></C></InitCmd_List></CoE></S>"
    "<S><Enable>True</Enable><Vendor_ID>3</Vendor_ID></S>"
    "</EtherCAT_List_Devices></EtherCAT_Master>";

struct Built {
  Bytes bank1, bank2;
};

// bank1 comes from an empty ParGen, so its values are the initial ones. setBank2 records bank2's
// address and slave count, which the reader uses to find the slaves.
Built build(const char* document) {
  const auto devices = Read_EtherCAT_Master(document, kBank2Address);
  TPar_Gen_Bank bank1;
  bank1.Read_Par_Gen("<ParGen/>");
  bank1.setBank2(kBank2Address, static_cast<std::uint32_t>(devices.size()));
  return {bank1.Write_Bank1(), Write_Bank2(devices)};
}

TEST(ImageReader, ReadsBackWhatWasBuilt) {
  const Built images = build(kTwoSlaves);
  const ImageReadBack back = readDeviceImages(images.bank1, images.bank2);
  // The streamed message is built only on failure, so front() is reached only when problems is
  // non-empty.
  EXPECT_TRUE(back.problems.empty()) << back.problems.front();
  ASSERT_EQ(back.devices.size(), 2u);
  // Both values come from the ParGen initial values, since "<ParGen/>" sets none.
  EXPECT_EQ(back.bank1.sw_version, "1.009");
  EXPECT_EQ(back.bank1.profinet_name_sta, "devicename1");
  EXPECT_EQ(back.devices[0].CoE.EdsFile, "Dr\xC3\xA9ve.eds");
  EXPECT_EQ(back.devices[0].CoE.init_command[0].data, (Bytes{1, 2}));
  // The second slave has no CoE element in the document.
  EXPECT_FALSE(back.devices[1].CoE.EdsFileExists);
  // Serialising what was read gives the same bytes.
  EXPECT_EQ(Write_Bank2(back.devices), images.bank2);
}

TEST(ImageReader, ReportsChecksumAndAddressFaults) {
  Built images = build(kTwoSlaves);
  // XOR 1 changes the byte but not the stored checksum, so two faults must be reported: the
  // checksum and the fixed byte.
  images.bank1[200] ^= 1;   // a fixed byte and the checksum no longer match
  images.bank2[96] = 0xFF;  // the first slave's input address points far away
  const ImageReadBack back = readDeviceImages(images.bank1, images.bank2);
  auto mentions = [&](const std::string& part) {
    for (const std::string& p : back.problems) {
      if (p.find(part) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(mentions("checksum"));
  EXPECT_TRUE(mentions("fixed byte at offset 200"));
  EXPECT_TRUE(mentions("slave 0 input object at address"));

  // Truncated and missing images never read past their end.
  const Built good = build(kTwoSlaves);
  // Each cut ends bank2 at a different point, from empty to partway through the records, and every
  // one must yield at least one problem.
  for (std::size_t cut : {0u, 1u, 139u, 140u, 150u, 300u}) {
    const Bytes shorter(good.bank2.begin(), good.bank2.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_FALSE(readDeviceImages(good.bank1, shorter).problems.empty()) << cut;
  }
  // An empty bank1 must also be reported as a problem.
  EXPECT_FALSE(readDeviceImages({}, good.bank2).problems.empty());
}

}  // namespace
}  // namespace quillon
