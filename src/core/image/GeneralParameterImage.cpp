/*
 * Builds the 2048-byte bank1 record. The constructor fills the defaults. Read_Par_Gen lays the
 * version and the ParGen.xml values over the record, and setBank2 stores where the EtherCAT image
 * lies and how many slaves it holds. Write_Bank1 stamps the checksum and must come after every
 * other change, because any later write leaves the checksum stale.
 */
#include "core/image/GeneralParameterImage.h"

#include <string>

#include <pugixml.hpp>

#include "core/image/ImageConversions.h"
#include "core/text/Flags.h"
#include "core/text/IntegerText.h"
#include "core/text/Utf8.h"
#include "core/xml/XmlText.h"

namespace quillon {
namespace {

constexpr const char* kSoftwareVersion = "1.009";

// Copies at most `maxChars` characters, one byte each (the low 8 bits of the character), into
// the field at `offset`; the rest of the field stays zero.
void putText(Bytes& record, std::size_t offset, std::size_t fieldSize, std::string_view text,
             std::size_t maxChars) {
  // Example: "Gateway-1" in a 16-byte field fills bytes 0 to 8 and leaves bytes 9 to 15 zero.
  const std::string bytes = latin1Bytes(utf8Left(text, maxChars));
  for (std::size_t i = 0; i < fieldSize; ++i) {
    record[offset + i] = i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : 0;
  }
}

}  // namespace

// assign zeroes all 2048 bytes before the fixed values go in, so calling this again discards
// everything read earlier.
void TPar_Gen_Bank::Init_Bank1() {
  record_.assign(kSize, 0);
  putLe(record_, 0, 250000, 4);
  putLe(record_, 4, 250000, 4);
  putLe(record_, 12, 9600, 4);
  putLe(record_, 52, 10000, 2);
  putLe(record_, 54, 10001, 2);
  putLe(record_, 56, 10001, 2);
  for (std::size_t i = 436; i < 444; ++i)
    record_[i] = 8;
  const std::uint8_t ip[4] = {192, 168, 2, 205};
  const std::uint8_t sm[4] = {255, 255, 255, 0};
  const std::uint8_t gat[4] = {255, 255, 255, 255};
  putAddress(kProfinetIp, ip);
  putAddress(kProfinetSm, sm);
  putAddress(kProfinetGat, gat);
}

void TPar_Gen_Bank::putAddress(std::size_t offset, const std::uint8_t parts[4]) {
  for (std::size_t i = 0; i < 4; ++i)
    record_[offset + i] = parts[i];
}

void TPar_Gen_Bank::Set_Bank1_Version() {
  putText(record_, kSwVersion, 8, kSoftwareVersion, 8);
}

// Works on the current record rather than a fresh one. The device name and the DNS addresses keep
// their earlier bytes when their element is absent or DNS is not enabled, and bits in the general
// flags are only ever set here, never cleared.
void TPar_Gen_Bank::Read_Par_Gen(std::string_view documentText) {
  pugi::xml_document document;
  pugi::xml_node root;
  if (document.load_buffer(documentText.data(), documentText.size())) {
    // A first child that is not an element leaves root null; lookups on a null node find nothing,
    // so every value falls back to its default.
    root = document.first_child();
    if (root.type() != pugi::node_element) root = {};
  }
  Set_Bank1_Version();

  // Each element is read by itself; a missing element or a text that is not an integer takes
  // its default.
  auto text = [&](const char* name) { return xml::firstChild(root, name); };
  auto flag = [&](const char* name) {
    const pugi::xml_node node = text(name);
    return node && isDocumentFlag(xml::elementText(node));
  };
  auto number = [&](const char* name, std::int32_t fallback) {
    const pugi::xml_node node = text(name);
    return static_cast<std::uint32_t>(node ? integerTextOr(xml::elementText(node), fallback)
                                           : fallback);
  };
  // Reads prefix1 to prefix4, e.g. PROFINET_IP1 to PROFINET_IP4; each byte keeps only the low 8
  // bits of its number, so 300 becomes 44.
  auto address = [&](std::size_t offset, const std::string& prefix,
                     const std::int32_t defaults[4]) {
    for (std::size_t i = 0; i < 4; ++i) {
      const std::string name = prefix + std::to_string(i + 1);
      record_[offset + i] = static_cast<std::uint8_t>(number(name.c_str(), defaults[i]));
    }
  };

  if (const pugi::xml_node name = text("Eth_Conn_Device_Name")) {
    putText(record_, kDeviceName, 32, xml::elementText(name), 31);
  }
  putLe(record_, kEthConnFlags, flag("Eth_Conn_DHCP_Cable") ? 1 : 0, 2);
  if (flag("Eth_Conn_Enable_DNS")) {
    const std::int32_t primary[4] = {8, 8, 8, 8};
    const std::int32_t secondary[4] = {8, 8, 4, 4};
    address(kPrimaryDns, "Eth_Conn_Primary_DNS", primary);
    address(kSecondaryDns, "Eth_Conn_Secondary_DNS", secondary);
  }
  // Starting from the stored flags keeps bits that were set outside this method.
  std::uint32_t genFlags = getLe(record_, kGenFlags, 4);
  // Older documents name the EtherCAT clear-data option PROFINET_ETHERCAT_CLEAR_DATA.
  const bool clearOnFault =
      flag("PROFINET_ETHERCAT_CLEAR_DATA") || flag("ETHERCAT_MASTER_CLEAR_DATA_ON_FAULT");
  if (clearOnFault) genFlags |= kGenFlagClearDataOnEtherCatFault;
  if (flag("ETHERCAT_MASTER_AUTO_RESET_ON_FAILS")) genFlags |= kGenFlagAutoResetOnEtherCatFail;

  const std::int32_t ip[4] = {192, 168, 0, 5};
  const std::int32_t sm[4] = {255, 255, 255, 0};
  const std::int32_t gat[4] = {192, 168, 0, 1};
  address(kProfinetIp, "PROFINET_IP", ip);
  address(kProfinetSm, "PROFINET_SM", sm);
  address(kProfinetGat, "PROFINET_GAT", gat);
  if (!flag("PROFINET_EN_GAT")) {
    for (std::size_t i = 0; i < 4; ++i)
      record_[kProfinetGat + i] = 255;
  }
  putLe(record_, kProfinetPort, number("PROFINET_PORT", 2000), 2);
  const pugi::xml_node station = text("PROFINET_NAME_STA");
  // The field holds 16 bytes and always ends with a zero byte: at most 15 characters.
  putText(record_, kProfinetNameSta, 16, station ? xml::elementText(station) : "devicename1", 15);
  putLe(record_, kProfinetNbIn, number("PROFINET_NB_IN", 1438), 4);
  putLe(record_, kProfinetNbOut, number("PROFINET_NB_OUT", 1438), 4);
  if (flag("PROFINET_CLEAR_DATA")) genFlags |= kGenFlagClearProfinetData;
  // The flags are written back once, after all three optional bits have been decided.
  putLe(record_, kGenFlags, genFlags, 4);
}

void TPar_Gen_Bank::setBank2(std::uint32_t address, std::uint32_t slaveCount) {
  putLe(record_, kBank2Address, address, 4);
  putLe(record_, kEtherCatSlaves, slaveCount, 4);
}

// Sums only the bytes before the checksum field, so the field's old value never counts; the sum
// wraps modulo 2^32. Example: 250000 at offset 0 is stored as 0x90 0xD0 0x03 0x00 and adds 355.
std::uint32_t bank1Checksum(const Bytes& record) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < TPar_Gen_Bank::kChecksum && i < record.size(); ++i)
    sum += record[i];
  return sum;
}

// Returns a copy of the record, so later changes to this object do not alter the bytes already
// returned.
Bytes TPar_Gen_Bank::Write_Bank1() {
  putLe(record_, kChecksum, bank1Checksum(record_), 4);
  return record_;
}

}  // namespace quillon
