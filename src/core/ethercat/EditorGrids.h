#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/esi/EsiFile.h"

// What the EtherCAT master editor's grids show of a slave: the identity row of the device
// list, and the rows of the process data grids (one per entry, the device's own objects
// first, then those of the slot modules).
namespace quillon {

// The read-only texts of a slave's row in the device list, as the ESI file writes them.
struct DeviceGridRow {
  std::string DeviceName;
  std::string VendorName;
  std::string ProductCode;
  std::string RevisionNo;
};
DeviceGridRow deviceGridRow(const TESI_File& slave);

// One row of a process data grid: an entry of an object of the fixed list or of the slot
// list of one direction.
struct ProcessDataRow {
  bool slot = false;       // the object is in PD_In_Slot_List / PD_Out_Slot_List
  std::size_t object = 0;  // position of the object in its list
  std::size_t entry = 0;   // position of the entry in the object
};

// The rows of the input (`input` true) or output process data grid, in the order the grid
// shows them and the configuration check counts them: every entry of every object of the
// fixed list, then of the slot list.
std::vector<ProcessDataRow> processDataRows(const TESI_File& slave, bool input);

// True while `row` still names an entry of the slave's lists (they may have been rebuilt since
// the rows were taken).
bool processDataRowValid(const TESI_File& slave, bool input, const ProcessDataRow& row);

// The object and entry a row stands for; the row must be valid (processDataRowValid).
const TPD_Def& processDataObject(const TESI_File& slave, bool input, const ProcessDataRow& row);
TPD_Entry_Def& processDataEntry(TESI_File& slave, bool input, const ProcessDataRow& row);
const TPD_Entry_Def& processDataEntry(const TESI_File& slave, bool input,
                                      const ProcessDataRow& row);

// The name a process data grid shows for an entry: the device's name, "_", the object's name,
// "_", the entry's name.
std::string processDataName(const TESI_File& slave, const TPD_Def& object,
                            const TPD_Entry_Def& entry);

// How the grids show an entry to be read at a glance (display only: nothing stored changes).

// The object's and the entry's name without the device's name in front ("Inputs_Value"):
// the device is the selected slave already; the full name is the tooltip.
std::string processDataShortName(const TPD_Def& object, const TPD_Entry_Def& entry);

// The "Slot" cell of a slot module's entry: "slot.instance: module name" counted from 1
// ("2.1: AI 2Ch"); empty for the device's own objects.
std::string processDataSlotText(const TESI_File& slave, const TPD_Def& object);

// "index:sub-index" of an entry as the ESI writes them ("#x6000:1"); empty without an index.
std::string processDataIndexSub(const TPD_Entry_Def& entry);

// A padding entry (object index 0) holds no data: it only fills bits of its PDO.
bool isPaddingEntry(const TPD_Entry_Def& entry);

}  // namespace quillon
