#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/esi/EsiFile.h"

// The PDO mapping of one slave: which PDOs of its device are exchanged, which ESI entries are
// left out of a PDO, and which dictionary objects are inserted into a PDO whose content may
// change. The mapping dialog edits a working copy held in the slave (App_PDO_Map_Select,
// App_Rem, List_AppAddPDO); only "OK" applies it to the state that drives the process data.
//
// A PDO is addressed by its number in the dialog's PDO grid: the TxPdos (inputs) of the device
// first, in ESI order, then its RxPdos (outputs).
namespace quillon {

// Messages of the selection rules.
inline constexpr int kMsgPdoExcluded = 5728;    // another selected PDO excludes this one
inline constexpr int kMsgPdoIndexInUse = 5729;  // an entry's index/sub-index already mapped

// Where PDO number `number` lives: the direction and the position in its device list.
struct PdoAddress {
  bool input = true;      // a TxPdo (input); false: an RxPdo (output)
  std::size_t index = 0;  // position in TxPdo_List / RxPdo_List (and TxPdo_Map / RxPdo_Map)
};

// The number of PDOs the mapping dialog lists: TxPdos plus RxPdos of the chosen device.
int PdoCount(const TESI_File& slave);
// The PDO with number `number`, or none when the number lies outside the list.
std::optional<PdoAddress> pdoAt(const TESI_File& slave, int number);

// One row of the PDO grid: the working selection, the name, the direction and whether the
// content may be changed (the PDO is not fixed).
struct PdoMapRow {
  bool Selected = false;
  std::string Name;
  bool Input = true;
  bool Editable = true;
  std::string Index;  // the PDO's index as the ESI writes it (#x1A00), shown beside its name
};
std::vector<PdoMapRow> pdoMapRows(const TESI_File& slave);

// One row of the content grid: an ESI entry that is not left out, or an inserted object.
struct PdoContentRow {
  std::string Name;
  std::string Index;
  std::string SubIndex;
  std::string BitLen;
  std::string DataType;
};

// Makes the working copy from the applied state, for every TxPdo, then every RxPdo.
void Begin_PDO_Mapping(TESI_File& slave);

// Applies the working copy after "OK". True when anything changed: the selection of a PDO,
// the removal of an entry, or the list of inserted objects (length or an item at the same
// place). On a change the slave's fixed process data lists of both directions are rebuilt
// from the applied mapping; every entry that is there before and after keeps its placement
// (keepPlacements), only new entries start empty; the slot lists keep theirs. The working lists of
// inserted objects are emptied.
bool Apply_PDO_Mapping(TESI_File& slave);

// The check box of PDO `number` changed to `selected`. Deselecting always succeeds and resets
// the PDO's working content (all ESI entries, nothing inserted). Selecting is refused when
// another selected PDO of the same direction excludes this one (kMsgPdoExcluded), or when an
// entry of another selected PDO that is not left out has the index and sub-index of any entry
// of this one (kMsgPdoIndexInUse); a refused selection leaves the working copy unchanged.
// Returns 0 when the change is accepted, else the message to show. A number outside the list
// changes nothing and returns 0.
int ACG_PDO_MapCheckBoxChange(TESI_File& slave, int number, bool selected);

// The rows the content grid shows for PDO `number` in the working state: the ESI entries not
// left out, in ESI order, then the inserted objects in insertion order.
std::vector<PdoContentRow> Show_Data_PDO(const TESI_File& slave, int number);
// True when the content of PDO `number` may be changed ("Add PDO" and "Remove PDO" act): the
// PDO exists and is not fixed.
bool pdoEditable(const TESI_File& slave, int number);

// The objects "Add PDO" offers for PDO `number`: none unless the PDO is selected in the working
// state; otherwise the catalogue of its direction, in order, without the first object matching
// each entry (index text exactly, sub-index as an integer, 0 when not one) of every selected
// PDO of that direction that is not left out. Objects inserted earlier are not taken out, so
// they are offered again.
std::vector<const TPDOMapVar*> Insert_PDO_Candidates(const TESI_File& slave, int number);
// Appends `item` (one of Insert_PDO_Candidates) to the working inserted objects of PDO
// `number`. Nothing happens for a null item, a missing PDO or one that is not selected.
void Insert_PDO(TESI_File& slave, int number, const TPDOMapVar* item);

// "Remove PDO" on row `row` (from 0) of the content grid of PDO `number`. A row of an ESI
// entry marks the entry as left out unless the entry is fixed; a row of an inserted object
// takes it out of the working list. A fixed PDO or a row beyond the content changes nothing.
// True when the content changed.
bool Remove_PDO(TESI_File& slave, int number, int row);

}  // namespace quillon
