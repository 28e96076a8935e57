/*
 * Turns the placed data of a device list into rows of text, and those rows into CSV. buildIoList
 * walks exchangeData in its order and fills the columns either from the CoE object or from the
 * process data object and entry; slotText supplies the slot column. ioListCsv writes the header
 * from ioListColumns, then every row, passing each field through csvField.
 */
#include "core/ethercat/IoList.h"

#include "core/ethercat/ExchangeArray.h"

namespace quillon {
namespace {

// "slot.instance: module name" for an object of a slot module, numbers from 1.
std::string slotText(const TESI_File& slave, const TPD_Def& object) {
  // The device's own objects leave the slot column empty.
  if (!object.Is_Slot) return {};
  // Both numbers are shown from 1 even when the slot or instance lies outside the lists; the text
  // then ends at the colon, for example "3.1:" for Slot_No 2 and instance 0.
  std::string text =
      std::to_string(object.Slot_No + 1) + "." + std::to_string(object.Slot_InstanceNo + 1) + ":";
  if (object.Slot_No >= 0 && static_cast<std::size_t>(object.Slot_No) < slave.Slots_List.size()) {
    const TSlot_Def& slot = slave.Slots_List[static_cast<std::size_t>(object.Slot_No)];
    if (object.Slot_InstanceNo >= 0 &&
        static_cast<std::size_t>(object.Slot_InstanceNo) < slot.Select_Module.size()) {
      text += " " + slot.Select_Module[static_cast<std::size_t>(object.Slot_InstanceNo)].Name;
    }
  }
  return text;
}

}  // namespace

const std::array<const char*, kIoListColumns>& ioListColumns() {
  static const std::array<const char*, kIoListColumns> columns{
      "slave",      "node_address", "device", "slave_mnemonic", "slot", "direction",
      "pdo_index",  "pdo_name",     "index",  "subindex",       "name", "datatype",
      "bit_length", "byte",         "bit",    "mnemonic"};
  return columns;
}

std::vector<IoListRow> buildIoList(const std::vector<TESI_File>& DevList) {
  std::vector<IoListRow> rows;
  for (const ExchangeDatum& datum : exchangeData(DevList)) {
    // Data without a place get no row at all.
    if (!datum.placed) continue;
    const TESI_File& slave = DevList[static_cast<std::size_t>(datum.slave)];
    const TDevice* device = slave.Device();
    IoListRow row;
    // The list position is shown from 1, so slave 0 becomes "1".
    row[0] = std::to_string(datum.slave + 1);
    row[1] = slave.NodeAddress;
    row[2] = device ? device->Name : std::string();
    row[3] = slave.Mnemonic;
    row[5] = directionName(datum.direction);
    // CoE objects belong to no PDO or slot, so columns 4, 6 and 7 stay empty for them.
    if (datum.grid == ExchangeGrid::Coe) {
      const TCOE_Object object = slave.COE_Objects_List[datum.coeObject];
      row[8] = object.Index_;
      row[9] = object.SubIndex;
      row[10] = object.Name;
      row[11] = object.Type_;
      row[12] = object.BitLength;
      row[15] = object.Mnemonic;
    } else {
      row[4] = slotText(slave, *datum.object);
      row[6] = datum.object->Index;
      row[7] = datum.object->Name;
      row[8] = datum.entry->Index;
      row[9] = datum.entry->SubIndex;
      row[10] = datum.entry->Name;
      row[11] = datum.entry->Datatype;
      row[12] = datum.entry->Bit_Len;
      row[15] = datum.entry->Mnemonic;
    }
    row[13] = std::to_string(datum.byte);
    row[14] = std::to_string(datum.bit);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) {
    // Each quote is doubled, so a"b is written as "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string ioListCsv(const std::vector<IoListRow>& rows) {
  std::string csv;
  const auto line = [&csv](const auto& fields) {
    bool first = true;
    for (const auto& field : fields) {
      if (!first) csv += ',';
      csv += csvField(field);
      first = false;
    }
    csv += "\r\n";
  };
  // The header is copied into strings so that the same line lambda writes both the header and the
  // rows.
  std::array<std::string, kIoListColumns> header;
  for (std::size_t c = 0; c < kIoListColumns; ++c)
    header[c] = ioListColumns()[c];
  line(header);
  for (const IoListRow& row : rows)
    line(row);
  return csv;
}

}  // namespace quillon
