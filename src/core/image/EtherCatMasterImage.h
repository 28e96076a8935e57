#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "core/image/LittleEndian.h"

namespace quillon {

// bank2.bin: the EtherCAT master configuration as the gateway firmware uses it. The gateway
// loads it at device address 0x80000; every address inside is 0x80000 plus a byte offset in
// the file. First come the slave headers (140 bytes each), then each slave's data blocks:
//   A input process data records (16 bytes each)   B their entry records (12 bytes each)
//   C output process data records                  D their entry records
//   E the EDS file name and a zero byte (CoE only)  F enabled CoE objects (28 bytes each)
//   G init command records (12 bytes each)          H the init commands' data bytes
// with no filler anywhere and no header or checksum of its own.

inline constexpr std::uint32_t kBank2Address = 0x80000;
inline constexpr std::size_t kBank2MaxSize = 524288;  // the device bank from 0x80000 upwards
inline constexpr std::size_t kSlaveHeaderSize = 140;
inline constexpr std::size_t kProcessDataRecordSize = 16;
inline constexpr std::size_t kEntryRecordSize = 12;
inline constexpr std::size_t kCoeObjectRecordSize = 28;
inline constexpr std::size_t kInitCommandRecordSize = 12;

// A sync manager group: process data or mailbox.
struct TEtherCAT_Master_SM_Conf {
  std::uint32_t start_address_in = 0, start_address_out = 0;
  std::uint32_t min_size_in = 0, max_size_in = 0, min_size_out = 0, max_size_out = 0;
  std::uint32_t def_size_in = 0, def_size_out = 0;
  std::uint8_t control_byte_in = 0, control_byte_out = 0, enable_in = 0, enable_out = 0;
};

struct TEtherCAT_Master_Entry {
  std::uint16_t index = 0;
  std::uint8_t subindex = 0;
  std::uint8_t type_ = 0;  // Datatype_Code
  std::uint16_t bit_length = 0;
  std::uint16_t position = 0;  // byte position in the gateway's exchange array
  std::uint8_t bit_address = 0;
};

struct TEtherCAT_Master_PD {
  std::uint8_t fixed = 0, is_slot = 0, mandatory = 0, Alignment = 0;
  std::uint16_t index = 0;
  std::vector<TEtherCAT_Master_Entry> entry;
  std::uint32_t entry_Address = 0;
};

struct TEtherCAT_Master_Object {
  std::uint16_t index = 0;
  std::uint8_t subindex = 0, access = 0;
  std::uint32_t bit_size = 0, bit_offset = 0;
  std::uint16_t position_read = 0, position_write = 0;
  std::uint8_t bit_address_read = 0, bit_address_write = 0;
  std::uint8_t options_write = 0;  // bit 0 on change, bit 1 on command, bit 2 on timer
  std::uint32_t time_read = 0, time_write = 0;
};

struct TEtherCAT_Master_Init_Command {
  std::uint16_t index = 0;
  std::uint8_t subindex = 0;
  Bytes data;
  std::uint32_t dataAddress = 0;
};

struct TEtherCAT_Master_CoE {
  std::uint8_t SdoInfo = 0, PdoAssign = 0, PdoConfig = 0, PdoUpload = 0, CompleteAccess = 0,
               SegmentedSdo = 0, DiagHistory = 0, SdoUploadWithMaxLength = 0, TimeDistribution = 0;
  std::string EdsFile;         // UTF-8; written one byte per character
  bool EdsFileExists = false;  // the slave has a CoE element
  std::uint32_t EdeFileAddress = 0;
  std::uint32_t DS402Channels = 0;
  std::vector<TEtherCAT_Master_Object> ObjectList;
  std::uint32_t ObjectListAddress = 0;
  std::vector<TEtherCAT_Master_Init_Command> init_command;
  std::uint32_t init_command_address = 0;
};

struct TEtherCAT_Master_Device {
  std::uint32_t vendor_id = 0, product_code = 0, revision_number = 0, node_address = 0;
  TEtherCAT_Master_SM_Conf pd_conf, mailbox_conf;
  std::vector<TEtherCAT_Master_PD> ProcessDataIn, ProcessDataOut;
  std::uint32_t ProcessDataInAdd = 0, ProcessDataOutAdd = 0;
  TEtherCAT_Master_CoE CoE;
};

// Reads the text of an EtherCAT_Master.xml into one record per enabled slave (`Enable`
// exactly "True"), in document order, and gives every record its image address from `start`.
// A text that is not a document, or lacks EtherCAT_Master or EtherCAT_List_Devices, gives no
// slave. `imageSize` receives the size the image will have.
std::vector<TEtherCAT_Master_Device> Read_EtherCAT_Master(std::string_view documentText,
                                                          std::uint32_t start,
                                                          std::uint64_t* imageSize = nullptr);

// The same from the parsed document (pugixml's default options); an empty document gives
// no slave.
std::vector<TEtherCAT_Master_Device> Read_EtherCAT_Master(pugi::xml_node document,
                                                          std::uint32_t start,
                                                          std::uint64_t* imageSize = nullptr);

// Serialises the records: the headers, then each slave's blocks A to H.
Bytes Write_Bank2(const std::vector<TEtherCAT_Master_Device>& devices);

}  // namespace quillon
