/*
 * Turns the enabled slaves of an EtherCAT_Master document into device records and serialises them
 * into the bank2 image. Reading gives every block its image address by advancing one 64-bit
 * running offset, `next`, by reference through readProcessData and readCoE. It does so in exactly
 * the order in which Write_Bank2 later appends the bytes: all slave headers, then each slave's
 * blocks A to H. Each `next +=` on the reading side must match the bytes the matching write
 * function appends. A change to one record's layout therefore needs its size constant, its reader
 * and its writer changed together.
 */
#include "core/image/EtherCatMasterImage.h"

#include <pugixml.hpp>

#include "core/image/ImageConversions.h"
#include "core/text/TextUtil.h"
#include "core/text/Utf8.h"
#include "core/xml/XmlText.h"

namespace quillon {
namespace {

std::string textOf(pugi::xml_node parent, const char* name) {
  return xml::childText(parent, name);
}

// Counts element children only, skipping text and comment nodes, so the count matches what
// forEachChild visits; a missing element arrives as a null node, which has no children in pugixml
// and counts zero.
std::size_t childCount(pugi::xml_node list) {
  std::size_t n = 0;
  for (pugi::xml_node c = list.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) ++n;
  }
  return n;
}

template <typename F>
void forEachChild(pugi::xml_node list, F&& f) {
  for (pugi::xml_node c = list.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) f(c);
  }
}

// Every field is parsed with hexCapableValue; the control and enable values keep only their low 8
// bits.
TEtherCAT_Master_SM_Conf readSmConf(pugi::xml_node group) {
  auto v = [&](const char* name) { return hexCapableValue(textOf(group, name)); };
  TEtherCAT_Master_SM_Conf sm;
  sm.start_address_in = v("Start_Address_In");
  sm.min_size_in = v("Min_Size_In");
  sm.max_size_in = v("Max_Size_In");
  sm.def_size_in = v("Default_Size_In");
  sm.control_byte_in = static_cast<std::uint8_t>(v("Control_Byte_In"));
  sm.enable_in = static_cast<std::uint8_t>(v("Enable_In"));
  sm.start_address_out = v("Start_Address_Out");
  sm.min_size_out = v("Min_Size_Out");
  sm.max_size_out = v("Max_Size_Out");
  sm.def_size_out = v("Default_Size_Out");
  sm.control_byte_out = static_cast<std::uint8_t>(v("Control_Byte_Out"));
  sm.enable_out = static_cast<std::uint8_t>(v("Enable_Out"));
  return sm;
}

// Reads one process data list; `next` runs on over the records and then their entries.
std::vector<TEtherCAT_Master_PD> readProcessData(pugi::xml_node list, std::uint8_t alignment,
                                                 std::uint64_t& next) {
  std::vector<TEtherCAT_Master_PD> records;
  records.reserve(childCount(list));
  // The records of the whole list come first, so `next` jumps past all of them before any entry
  // gets an address. Example: next 0x80118 and 3 records give 0x80148, where the first record's
  // entries start.
  next += kProcessDataRecordSize * childCount(list);
  forEachChild(list, [&](pugi::xml_node object) {
    TEtherCAT_Master_PD pd;
    pd.fixed = static_cast<std::uint8_t>(plainValue(textOf(object, "Fixed")));
    pd.is_slot = static_cast<std::uint8_t>(plainValue(textOf(object, "Is_Slot")));
    pd.mandatory = static_cast<std::uint8_t>(plainValue(textOf(object, "Mandatory")));
    pd.Alignment = alignment;
    pd.index = static_cast<std::uint16_t>(hexCapableValue(textOf(object, "Index")));
    const pugi::xml_node entries = xml::firstChild(object, "Entry_List");
    // Each record's entries directly follow those of the record before; writeProcessData writes
    // all records and then all their entries in this same order.
    pd.entry_Address = static_cast<std::uint32_t>(next);
    next += kEntryRecordSize * childCount(entries);
    forEachChild(entries, [&](pugi::xml_node e) {
      TEtherCAT_Master_Entry entry;
      entry.index = static_cast<std::uint16_t>(hexCapableValue(textOf(e, "Index")));
      entry.subindex = static_cast<std::uint8_t>(hexCapableValue(textOf(e, "SubIndex")));
      entry.type_ = Datatype_Code(textOf(e, "Datatype"));
      entry.bit_length = static_cast<std::uint16_t>(bitLengthValue(textOf(e, "Bit_Len")));
      entry.position = static_cast<std::uint16_t>(plainValue(textOf(e, "Position")));
      entry.bit_address = static_cast<std::uint8_t>(plainValue(textOf(e, "StartBit")));
      pd.entry.push_back(entry);
    });
    records.push_back(std::move(pd));
  });
  return records;
}

// Lays out blocks E to H in the order writeBlocks emits them: the EDS name and its zero byte, the
// enabled objects, the init command records, then the commands' data bytes.
void readCoE(pugi::xml_node coeNode, TEtherCAT_Master_CoE& coe, std::uint64_t& next) {
  auto flag = [&](const char* name) {
    return static_cast<std::uint8_t>(CoE_Flag_Value(textOf(coeNode, name)));
  };
  coe.SdoInfo = flag("SdoInfo");
  coe.PdoAssign = flag("PdoAssign");
  coe.PdoConfig = flag("PdoConfig");
  coe.PdoUpload = flag("PdoUpload");
  coe.CompleteAccess = flag("CompleteAccess");
  coe.SegmentedSdo = flag("SegmentedSdo");
  coe.DiagHistory = flag("DiagHistory");
  coe.SdoUploadWithMaxLength = flag("SdoUploadWithMaxLength");
  coe.TimeDistribution = flag("TimeDistribution");
  coe.EdsFile = trim(textOf(coeNode, "EdsFile"));
  coe.EdsFileExists = true;
  coe.EdeFileAddress = static_cast<std::uint32_t>(next);
  // Reserves one byte per UTF-8 character plus the terminator, because the writer stores each
  // character as one byte; "ab.eds" takes 7 bytes.
  next += utf8Length(coe.EdsFile) + 1;
  coe.DS402Channels = CoE_Flag_Value(textOf(coeNode, "DS402Channels"));

  const pugi::xml_node objects = xml::firstChild(coeNode, "CoE_Object_List");
  coe.ObjectListAddress = static_cast<std::uint32_t>(next);
  forEachChild(objects, [&](pugi::xml_node o) {
    if (textOf(o, "Enable") != "1") return;
    TEtherCAT_Master_Object obj;
    obj.index = static_cast<std::uint16_t>(hexCapableValue(textOf(o, "Index")));
    obj.subindex = static_cast<std::uint8_t>(hexCapableValue(textOf(o, "SubIndex")));
    obj.access = Access_Code(textOf(o, "Access"));
    obj.bit_size = hexCapableValue(textOf(o, "BitLength"));
    obj.bit_offset = hexCapableValue(textOf(o, "BitOffset"));
    obj.position_read = static_cast<std::uint16_t>(plainValue(textOf(o, "PositionRead")));
    obj.position_write = static_cast<std::uint16_t>(plainValue(textOf(o, "PositionWrite")));
    obj.bit_address_read = static_cast<std::uint8_t>(plainValue(textOf(o, "BitAddressRead")));
    obj.bit_address_write = static_cast<std::uint8_t>(plainValue(textOf(o, "BitAddressWrite")));
    // Example: OnChangeWrite and OnTimerWrite both "1", OnCMDWrite not, give 1 | 4 = 5.
    obj.options_write = static_cast<std::uint8_t>((textOf(o, "OnChangeWrite") == "1" ? 1 : 0) |
                                                  (textOf(o, "OnCMDWrite") == "1" ? 2 : 0) |
                                                  (textOf(o, "OnTimerWrite") == "1" ? 4 : 0));
    obj.time_read = plainValue(textOf(o, "TimeRead"));
    obj.time_write = plainValue(textOf(o, "TimeWrite"));
    coe.ObjectList.push_back(obj);
  });
  // Advanced after the loop and by the kept objects only, since objects whose Enable is not "1"
  // are skipped and never written.
  next += kCoeObjectRecordSize * coe.ObjectList.size();

  const pugi::xml_node commands = xml::firstChild(coeNode, "InitCmd_List");
  coe.init_command_address = static_cast<std::uint32_t>(next);
  // All command records come before any data, so the first command's data starts after the last
  // record, and each command's data directly follows the previous command's data.
  next += kInitCommandRecordSize * childCount(commands);
  forEachChild(commands, [&](pugi::xml_node c) {
    TEtherCAT_Master_Init_Command cmd;
    cmd.index = static_cast<std::uint16_t>(hexCapableValue(textOf(c, "Index")));
    cmd.subindex = static_cast<std::uint8_t>(hexCapableValue(textOf(c, "SubIndex")));
    cmd.data = decodeInitCommandData(textOf(c, "Data"));
    cmd.dataAddress = static_cast<std::uint32_t>(next);
    next += cmd.data.size();
    coe.init_command.push_back(std::move(cmd));
  });
}

// 36 bytes, in the file's order rather than the struct's: both start addresses first, then sizes
// grouped by direction, then the four single-byte values.
void writeSmConf(Bytes& out, const TEtherCAT_Master_SM_Conf& sm) {
  for (std::uint32_t v : {sm.start_address_in, sm.start_address_out, sm.min_size_in, sm.max_size_in,
                          sm.min_size_out, sm.max_size_out, sm.def_size_in, sm.def_size_out}) {
    appendLe(out, v, 4);
  }
  for (std::uint8_t v : {sm.control_byte_in, sm.control_byte_out, sm.enable_in, sm.enable_out}) {
    appendLe(out, v, 1);
  }
}

// Exactly kSlaveHeaderSize bytes: 16 of identity, 72 for the two sync manager groups, 16 for
// process data counts and addresses, 12 for the CoE flags with spare, 24 for CoE addresses and
// counts. A slave without CoE writes its default zeros there.
void writeHeader(Bytes& out, const TEtherCAT_Master_Device& d) {
  appendLe(out, d.vendor_id, 4);
  appendLe(out, d.product_code, 4);
  appendLe(out, d.revision_number, 4);
  appendLe(out, d.node_address, 4);
  writeSmConf(out, d.pd_conf);
  writeSmConf(out, d.mailbox_conf);
  appendLe(out, static_cast<std::uint32_t>(d.ProcessDataIn.size()), 4);
  appendLe(out, static_cast<std::uint32_t>(d.ProcessDataOut.size()), 4);
  appendLe(out, d.ProcessDataInAdd, 4);
  appendLe(out, d.ProcessDataOutAdd, 4);
  const TEtherCAT_Master_CoE& c = d.CoE;
  for (std::uint8_t v :
       {c.SdoInfo, c.PdoAssign, c.PdoConfig, c.PdoUpload, c.CompleteAccess, c.SegmentedSdo,
        c.DiagHistory, c.SdoUploadWithMaxLength, c.TimeDistribution}) {
    appendLe(out, v, 1);
  }
  appendLe(out, 0, 3);  // spare
  appendLe(out, c.EdeFileAddress, 4);
  appendLe(out, c.DS402Channels, 4);
  appendLe(out, static_cast<std::uint32_t>(c.ObjectList.size()), 4);
  appendLe(out, c.ObjectListAddress, 4);
  appendLe(out, static_cast<std::uint32_t>(c.init_command.size()), 4);
  appendLe(out, c.init_command_address, 4);
}

// Mirrors readProcessData: the 16-byte records of the whole list, then each record's 12-byte
// entries in turn, so every entry_Address points at its first entry.
void writeProcessData(Bytes& out, const std::vector<TEtherCAT_Master_PD>& records) {
  for (const TEtherCAT_Master_PD& pd : records) {
    for (std::uint8_t v : {pd.fixed, pd.is_slot, pd.mandatory, pd.Alignment})
      appendLe(out, v, 1);
    appendLe(out, 0, 2);  // spare
    appendLe(out, pd.index, 2);
    appendLe(out, static_cast<std::uint32_t>(pd.entry.size()), 4);
    appendLe(out, pd.entry_Address, 4);
  }
  for (const TEtherCAT_Master_PD& pd : records) {
    for (const TEtherCAT_Master_Entry& e : pd.entry) {
      appendLe(out, e.index, 2);
      appendLe(out, e.subindex, 1);
      appendLe(out, e.type_, 1);
      appendLe(out, e.bit_length, 2);
      appendLe(out, e.position, 2);
      appendLe(out, e.bit_address, 1);
      appendLe(out, 0, 3);  // spare
    }
  }
}

void writeBlocks(Bytes& out, const TEtherCAT_Master_Device& d) {
  writeProcessData(out, d.ProcessDataIn);
  writeProcessData(out, d.ProcessDataOut);
  const TEtherCAT_Master_CoE& c = d.CoE;
  // Blocks E to H exist only for slaves that had a CoE element, because only then did readCoE
  // advance `next` for them.
  if (!c.EdsFileExists) return;
  // One byte per character keeps this length equal to the utf8Length that readCoE reserved.
  const std::string name = latin1Bytes(c.EdsFile);
  out.insert(out.end(), name.begin(), name.end());
  out.push_back(0);
  for (const TEtherCAT_Master_Object& o : c.ObjectList) {
    appendLe(out, o.index, 2);
    appendLe(out, o.subindex, 1);
    appendLe(out, o.access, 1);
    appendLe(out, o.bit_size, 4);
    appendLe(out, o.bit_offset, 4);
    appendLe(out, o.position_read, 2);
    appendLe(out, o.position_write, 2);
    appendLe(out, o.bit_address_read, 1);
    appendLe(out, o.bit_address_write, 1);
    appendLe(out, o.options_write, 1);
    appendLe(out, 0, 1);  // spare
    appendLe(out, o.time_read, 4);
    appendLe(out, o.time_write, 4);
  }
  for (const TEtherCAT_Master_Init_Command& cmd : c.init_command) {
    appendLe(out, cmd.index, 2);
    appendLe(out, cmd.subindex, 1);
    appendLe(out, 0, 1);  // spare
    appendLe(out, static_cast<std::uint32_t>(cmd.data.size()), 4);
    appendLe(out, cmd.dataAddress, 4);
  }
  for (const TEtherCAT_Master_Init_Command& cmd : c.init_command) {
    out.insert(out.end(), cmd.data.begin(), cmd.data.end());
  }
}

}  // namespace

std::vector<TEtherCAT_Master_Device> Read_EtherCAT_Master(std::string_view documentText,
                                                          std::uint32_t start,
                                                          std::uint64_t* imageSize) {
  pugi::xml_document document;
  if (!document.load_buffer(documentText.data(), documentText.size())) {
    if (imageSize) *imageSize = 0;
    return {};
  }
  return Read_EtherCAT_Master(document, start, imageSize);
}

std::vector<TEtherCAT_Master_Device> Read_EtherCAT_Master(const pugi::xml_node document,
                                                          std::uint32_t start,
                                                          std::uint64_t* imageSize) {
  std::vector<TEtherCAT_Master_Device> devices;
  if (imageSize) *imageSize = 0;
  const pugi::xml_node list =
      xml::firstChild(xml::firstChild(document, "EtherCAT_Master"), "EtherCAT_List_Devices");

  // Counting first fixes where the header block ends, so data addresses can be given in one pass.
  // The test must match the one in the loop below, or headers and blocks fall out of step.
  std::size_t enabled = 0;
  forEachChild(list, [&](pugi::xml_node slave) { enabled += textOf(slave, "Enable") == "True"; });
  devices.reserve(enabled);
  // 64 bits: a huge configuration must be measured, not wrapped around.
  std::uint64_t next = start + std::uint64_t{kSlaveHeaderSize} * enabled;

  forEachChild(list, [&](pugi::xml_node slave) {
    if (textOf(slave, "Enable") != "True") return;
    TEtherCAT_Master_Device d;
    d.vendor_id = identityValue(textOf(slave, "Vendor_ID"));
    d.product_code = identityValue(textOf(slave, "Product_Code"));
    d.revision_number = identityValue(textOf(slave, "Revision_Number"));
    d.node_address = identityValue(textOf(slave, "Node_Address"));
    const auto alignment = static_cast<std::uint8_t>(plainValue(textOf(slave, "Alignment")));
    d.pd_conf = readSmConf(xml::firstChild(slave, "ProcessData_Conf"));
    d.mailbox_conf = readSmConf(xml::firstChild(slave, "Mailbox_Conf"));
    // Each slave's blocks start where the previous slave's blocks ended.
    d.ProcessDataInAdd = static_cast<std::uint32_t>(next);
    d.ProcessDataIn =
        readProcessData(xml::firstChild(slave, "ProcessData_List_Input"), alignment, next);
    d.ProcessDataOutAdd = static_cast<std::uint32_t>(next);
    d.ProcessDataOut =
        readProcessData(xml::firstChild(slave, "ProcessData_List_Output"), alignment, next);
    // Without a CoE element, EdsFileExists stays false and no bytes are reserved for blocks E to
    // H.
    if (const pugi::xml_node coe = xml::firstChild(slave, "CoE")) readCoE(coe, d.CoE, next);
    devices.push_back(std::move(d));
  });
  // Equals the byte count Write_Bank2 produces for these same records.
  if (imageSize) *imageSize = next - start;
  return devices;
}

// All headers come first, then each slave's blocks, which is the order in which the reader
// advanced `next`.
Bytes Write_Bank2(const std::vector<TEtherCAT_Master_Device>& devices) {
  Bytes out;
  for (const TEtherCAT_Master_Device& d : devices)
    writeHeader(out, d);
  for (const TEtherCAT_Master_Device& d : devices)
    writeBlocks(out, d);
  return out;
}

}  // namespace quillon
