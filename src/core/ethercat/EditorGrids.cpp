/*
 * Turns a slave's process data lists into flat grid rows and display texts. A ProcessDataRow is
 * only a position (slot flag, object, entry), so processDataRows takes rows from the current lists
 * and the accessors look them up again later. processDataRowValid must be checked before the
 * accessors whenever the lists may have been rebuilt. The naming helpers only read the slave and
 * the object and entry they are given.
 */
#include "core/ethercat/EditorGrids.h"

#include "core/text/EsiNumber.h"

namespace quillon {

namespace {

// Picks one of the four lists by direction and slot flag; the reference points into `slave`, so it
// lasts only until those lists are rebuilt.
const std::vector<TPD_Def>& listOf(const TESI_File& slave, bool input, bool slot) {
  if (input) return slot ? slave.PD_In_Slot_List : slave.PD_In_List;
  return slot ? slave.PD_Out_Slot_List : slave.PD_Out_List;
}

}  // namespace

DeviceGridRow deviceGridRow(const TESI_File& slave) {
  DeviceGridRow row;
  // Any part of the identity that the slave lacks (no decoded file, vendor or device) stays an
  // empty text.
  if (slave.EtherCATInfo && slave.EtherCATInfo->Vendor)
    row.VendorName = slave.EtherCATInfo->Vendor->Name;
  if (const TDevice* device = slave.Device()) {
    row.DeviceName = device->Name;
    row.ProductCode = device->DeviceType.ProductCode;
    row.RevisionNo = device->DeviceType.RevisionNo;
  }
  return row;
}

std::vector<ProcessDataRow> processDataRows(const TESI_File& slave, bool input) {
  std::vector<ProcessDataRow> rows;
  // Only a capacity hint: the rows themselves come from walking the lists below.
  rows.reserve(static_cast<std::size_t>(input ? slave.GetPDInputEntryNum(true)
                                              : slave.GetPDOutputEntryNum(true)));
  // Fixed list first, then slot list: two fixed objects with one entry each and one slot object
  // with two entries give (f,0,0), (f,1,0), (t,0,0), (t,0,1).
  for (const bool slot : {false, true}) {
    const std::vector<TPD_Def>& list = listOf(slave, input, slot);
    for (std::size_t o = 0; o < list.size(); ++o) {
      for (std::size_t e = 0; e < list[o].Entry_List.size(); ++e)
        rows.push_back({slot, o, e});
    }
  }
  return rows;
}

bool processDataRowValid(const TESI_File& slave, bool input, const ProcessDataRow& row) {
  const std::vector<TPD_Def>& list = listOf(slave, input, row.slot);
  return row.object < list.size() && row.entry < list[row.object].Entry_List.size();
}

const TPD_Def& processDataObject(const TESI_File& slave, bool input, const ProcessDataRow& row) {
  // at() throws std::out_of_range for a stale row instead of reading past the end.
  return listOf(slave, input, row.slot).at(row.object);
}

const TPD_Entry_Def& processDataEntry(const TESI_File& slave, bool input,
                                      const ProcessDataRow& row) {
  return processDataObject(slave, input, row).Entry_List.at(row.entry);
}

TPD_Entry_Def& processDataEntry(TESI_File& slave, bool input, const ProcessDataRow& row) {
  // The list is chosen inline because listOf only returns const lists.
  std::vector<TPD_Def>& list = input ? (row.slot ? slave.PD_In_Slot_List : slave.PD_In_List)
                                     : (row.slot ? slave.PD_Out_Slot_List : slave.PD_Out_List);
  return list.at(row.object).Entry_List.at(row.entry);
}

std::string processDataName(const TESI_File& slave, const TPD_Def& object,
                            const TPD_Entry_Def& entry) {
  const TDevice* device = slave.Device();
  // Without a device the name starts with "_".
  std::string name = device ? device->Name : std::string();
  name += '_';
  name += object.Name;
  name += '_';
  name += entry.Name;
  return name;
}

std::string processDataShortName(const TPD_Def& object, const TPD_Entry_Def& entry) {
  return object.Name + '_' + entry.Name;
}

std::string processDataSlotText(const TESI_File& slave, const TPD_Def& object) {
  if (!object.Is_Slot || object.Slot_No < 0 || object.Slot_InstanceNo < 0) return {};
  std::string text =
      std::to_string(object.Slot_No + 1) + '.' + std::to_string(object.Slot_InstanceNo + 1);
  const std::size_t slot = static_cast<std::size_t>(object.Slot_No);
  const std::size_t instance = static_cast<std::size_t>(object.Slot_InstanceNo);
  // The module name is added only when both positions fall inside Slots_List and the name is not
  // empty.
  if (slot < slave.Slots_List.size() && instance < slave.Slots_List[slot].Select_Module.size()) {
    const std::string& module = slave.Slots_List[slot].Select_Module[instance].Name;
    if (!module.empty()) text += ": " + module;
  }
  return text;
}

std::string processDataIndexSub(const TPD_Entry_Def& entry) {
  if (entry.Index.empty()) return {};
  return entry.SubIndex.empty() ? entry.Index : entry.Index + ':' + entry.SubIndex;
}

bool isPaddingEntry(const TPD_Entry_Def& entry) {
  // An index that does not parse falls back to -1, so only an index that reads as 0 counts as
  // padding.
  return esiNumberOr(entry.Index, -1) == 0;
}

}  // namespace quillon
