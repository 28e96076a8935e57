#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/image/LittleEndian.h"

namespace quillon {

// bank1.bin: the gateway's general parameter block as its firmware uses it, one record of
// 2048 bytes with a byte-sum checksum in its last four bytes. It carries the network settings
// of ParGen.xml, the fault options, and where the EtherCAT master image lies and how many
// slave headers it holds.
class TPar_Gen_Bank {
 public:
  static constexpr std::size_t kSize = 2048;

  // Field offsets in the record.
  static constexpr std::size_t kProfinetIp = 40;
  static constexpr std::size_t kProfinetSm = 44;
  static constexpr std::size_t kProfinetGat = 48;
  static constexpr std::size_t kProfinetNameSta = 80;  // 16 bytes
  static constexpr std::size_t kProfinetPort = 104;
  static constexpr std::size_t kProfinetNbIn = 116;
  static constexpr std::size_t kProfinetNbOut = 120;
  static constexpr std::size_t kEthConnFlags = 1256;
  static constexpr std::size_t kDeviceName = 1300;  // 32 bytes
  static constexpr std::size_t kSecondaryDns = 1340;
  static constexpr std::size_t kPrimaryDns = 1420;
  static constexpr std::size_t kGenFlags = 1520;
  static constexpr std::size_t kBank2Address = 1636;
  static constexpr std::size_t kEtherCatSlaves = 1640;
  static constexpr std::size_t kSwVersion = 1644;  // 8 bytes
  static constexpr std::size_t kChecksum = 2044;

  static constexpr std::uint32_t kGenFlagClearProfinetData = 0x20;
  static constexpr std::uint32_t kGenFlagClearDataOnEtherCatFault = 0x100;
  static constexpr std::uint32_t kGenFlagAutoResetOnEtherCatFail = 0x200;

  TPar_Gen_Bank() { Init_Bank1(); }

  // The initial record: the fixed values of the layout, PROFINET address 192.168.2.205, mask
  // 255.255.255.0 and no gateway (255.255.255.255); everything else zero.
  void Init_Bank1();
  // Reads the text of a ParGen.xml into the record. A text that is not a document counts as a
  // document without elements, so every value takes its default.
  void Read_Par_Gen(std::string_view documentText);
  // Writes the program version "1.009" into its 8-byte field.
  void Set_Bank1_Version();
  void setBank2(std::uint32_t address, std::uint32_t slaveCount);
  // Computes the checksum (the sum of bytes 0 to 2043) and returns the finished 2048 bytes.
  Bytes Write_Bank1();

  const Bytes& bytes() const { return record_; }

 private:
  void putAddress(std::size_t offset, const std::uint8_t parts[4]);
  Bytes record_;
};

// The byte sum the checksum field holds.
std::uint32_t bank1Checksum(const Bytes& record);

}  // namespace quillon
