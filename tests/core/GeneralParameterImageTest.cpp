/*
 * Checks the 2048-byte first bank built from a ParGen document. Each test fills a TPar_Gen_Bank
 * from text or from a project folder, writes the record, and reads fields back at fixed byte
 * offsets with getLe or bytesAt. These offsets and values pin the record layout, so a field that
 * moves fails here.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "core/image/GeneralParameterImage.h"
#include "core/image/ImageBuilder.h"

namespace quillon {
namespace {

// Copies count bytes starting at offset. The iterators are not checked, so the caller must keep
// offset + count within the image.
Bytes bytesAt(const Bytes& image, std::size_t offset, std::size_t count) {
  return Bytes(image.begin() + static_cast<std::ptrdiff_t>(offset),
               image.begin() + static_cast<std::ptrdiff_t>(offset + count));
}

// Reads the document text and fixes the two bank-2 values, which then appear at offsets 1636 and
// 1640. The returned record therefore differs between tests only where the text differs.
Bytes bank1For(const std::string& parGen) {
  TPar_Gen_Bank bank;
  bank.Read_Par_Gen(parGen);
  bank.setBank2(0x80000, 0);
  return bank.Write_Bank1();
}

TEST(GeneralParameterImage, EmptyProjectGivesInitialRecord) {
  test::TempFolder project;
  // A project folder without files goes through Set_Files and Build_Banks. Bank 1 gets an initial
  // record and bank 2 stays empty.
  const DeviceImages images = Build_Banks(Set_Files(project.path()));
  ASSERT_TRUE(images.ok());
  const Bytes& b = images.bank1;
  ASSERT_EQ(b.size(), 2048u);
  EXPECT_EQ(bytesAt(b, 40, 12), (Bytes{192, 168, 2, 205, 255, 255, 255, 0, 255, 255, 255, 255}));
  EXPECT_EQ(getLe(b, 52, 2), 10000u);
  EXPECT_EQ(getLe(b, 54, 2), 10001u);
  EXPECT_EQ(getLe(b, 56, 2), 10001u);
  EXPECT_EQ(bytesAt(b, 436, 8), Bytes(8, 8));
  EXPECT_EQ(getLe(b, 1636, 4), 0x80000u);
  EXPECT_EQ(getLe(b, 1640, 4), 0u);
  // These eight bytes stay zero for the initial record. A read document writes a version text here
  // instead.
  EXPECT_EQ(bytesAt(b, 1644, 8), Bytes(8, 0));
  EXPECT_EQ(getLe(b, 2044, 4), 3466u);
  EXPECT_TRUE(images.bank2.empty());

  // Any changed byte moves the checksum by the same amount: a plain byte sum.
  TPar_Gen_Bank bank;
  Bytes record = bank.Write_Bank1();
  const std::uint32_t before = bank1Checksum(record);
  // The expected sum assumes bytes 100 and 2043 of a fresh record are zero. Byte 2043 is the last
  // byte before the word at 2044, so the sum reaches at least that far.
  record[100] = 7;
  record[2043] = 1;
  EXPECT_EQ(bank1Checksum(record), before + 7 + 1);
}

TEST(GeneralParameterImage, DefaultsOfADocument) {
  // A document without elements: every value takes its default and the version is written.
  const Bytes b = bank1For("<ParGen/>");
  EXPECT_EQ(bytesAt(b, 40, 12), (Bytes{192, 168, 0, 5, 255, 255, 255, 0, 255, 255, 255, 255}));
  EXPECT_EQ(getLe(b, 104, 2), 2000u);
  EXPECT_EQ(bytesAt(b, 80, 16),
            (Bytes{'d', 'e', 'v', 'i', 'c', 'e', 'n', 'a', 'm', 'e', '1', 0, 0, 0, 0, 0}));
  EXPECT_EQ(getLe(b, 116, 4), 1438u);
  EXPECT_EQ(getLe(b, 120, 4), 1438u);
  EXPECT_EQ(bytesAt(b, 1644, 8), (Bytes{'1', '.', '0', '0', '9', 0, 0, 0}));
  // A file that is not a document reads the same way.
  EXPECT_EQ(bank1For("not xml <<"), b);
}

TEST(GeneralParameterImage, ValuesFromTheDocument) {
  const std::string name40(40, 'n');
  const Bytes b = bank1For(
      "<ParGen><Eth_Conn_Device_Name>" + name40 +
      "</Eth_Conn_Device_Name><Eth_Conn_DHCP_Cable>1</Eth_Conn_DHCP_Cable>"
      "<Eth_Conn_Enable_DNS>1</Eth_Conn_Enable_DNS><Eth_Conn_Primary_DNS2>1</Eth_Conn_Primary_DNS2>"
      "<PROFINET_IP1>300</PROFINET_IP1><PROFINET_IP4>x</PROFINET_IP4>"
      "<PROFINET_EN_GAT>1</PROFINET_EN_GAT><PROFINET_GAT4>254</PROFINET_GAT4>"
      "<PROFINET_PORT>70000</PROFINET_PORT><PROFINET_NAME_STA>a-very-long-station-name</"
      "PROFINET_NAME_STA><PROFINET_NB_IN>100</PROFINET_NB_IN><PROFINET_NB_OUT>20</PROFINET_NB_OUT>"
      "<PROFINET_CLEAR_DATA>1</PROFINET_CLEAR_DATA>"
      "<ETHERCAT_MASTER_AUTO_RESET_ON_FAILS>1</ETHERCAT_MASTER_AUTO_RESET_ON_FAILS>"
      "<PROFINET_ETHERCAT_CLEAR_DATA>1</PROFINET_ETHERCAT_CLEAR_DATA></ParGen>");
  // The 40-character device name keeps 31 characters plus a terminating zero in its 32-byte field.
  EXPECT_EQ(bytesAt(b, 1300, 32), [] {
    Bytes expected(31, 'n');
    expected.push_back(0);
    return expected;
  }());
  EXPECT_EQ(getLe(b, 1256, 2), 1u);
  EXPECT_EQ(bytesAt(b, 1420, 4), (Bytes{8, 1, 8, 8}));  // missing parts take the defaults
  EXPECT_EQ(bytesAt(b, 1340, 4), (Bytes{8, 8, 4, 4}));
  EXPECT_EQ(bytesAt(b, 40, 4), (Bytes{44, 168, 0, 5}));  // 300 keeps its low byte
  EXPECT_EQ(bytesAt(b, 48, 4), (Bytes{192, 168, 0, 254}));
  // 70000 does not fit in two bytes, so 70000 & 0xFFFF = 4464 is stored.
  EXPECT_EQ(getLe(b, 104, 2), 70000u & 0xFFFF);
  // The station name field holds at most 15 characters and always ends with a zero byte.
  EXPECT_EQ(bytesAt(b, 80, 16),
            (Bytes{'a', '-', 'v', 'e', 'r', 'y', '-', 'l', 'o', 'n', 'g', '-', 's', 't', 'a', 0}));
  EXPECT_EQ(getLe(b, 116, 4), 100u);
  EXPECT_EQ(getLe(b, 120, 4), 20u);
  // Each set flag lands as a separate bit of the one word at 1520.
  EXPECT_EQ(getLe(b, 1520, 4), 0x20u | 0x100u | 0x200u);

  // DNS off: both servers zero whatever the document holds.
  const Bytes off = bank1For(
      "<ParGen><Eth_Conn_Enable_DNS>0</Eth_Conn_Enable_DNS><Eth_Conn_Primary_DNS1>9"
      "</Eth_Conn_Primary_DNS1><ETHERCAT_MASTER_CLEAR_DATA_ON_FAULT>1"
      "</ETHERCAT_MASTER_CLEAR_DATA_ON_FAULT></ParGen>");
  // With DNS off, a server value given in the document is dropped too.
  EXPECT_EQ(bytesAt(off, 1420, 4), Bytes(4, 0));
  EXPECT_EQ(bytesAt(off, 1340, 4), Bytes(4, 0));
  EXPECT_EQ(getLe(off, 1520, 4), 0x100u);
}

}  // namespace
}  // namespace quillon
