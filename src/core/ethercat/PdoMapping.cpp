#include "core/ethercat/PdoMapping.h"

#include <algorithm>

#include "core/ethercat/ProcessDataPlacements.h"
#include "core/text/EsiNumber.h"
#include "core/text/IntegerText.h"

namespace quillon {

namespace {

// The ESI description and the slave's mapping state of one direction.
struct Direction {
  const std::vector<TDevicePdo>* pdos = nullptr;
  std::vector<TPdoMapState>* states = nullptr;
};

const std::vector<TDevicePdo>& pdosOf(const TDevice& device, bool input) {
  return input ? device.TxPdo_List : device.RxPdo_List;
}

// The mapping state of each PDO of the device, sized to its PDOs and entries, so that a model
// built or restored without a matching state is still safe to edit.
std::vector<TPdoMapState>& statesOf(TESI_File& slave, const TDevice& device, bool input) {
  std::vector<TPdoMapState>& states = input ? slave.TxPdo_Map : slave.RxPdo_Map;
  const std::vector<TDevicePdo>& pdos = pdosOf(device, input);
  if (states.size() != pdos.size()) states.resize(pdos.size());
  for (std::size_t i = 0; i < pdos.size(); ++i) {
    if (states[i].EntryList.size() != pdos[i].EntryList.size())
      states[i].EntryList.resize(pdos[i].EntryList.size());
  }
  return states;
}

// The state of PDO `i` of a direction when the slave has one; null otherwise.
const TPdoMapState* stateOf(const TESI_File& slave, bool input, std::size_t i) {
  const std::vector<TPdoMapState>& states = input ? slave.TxPdo_Map : slave.RxPdo_Map;
  return i < states.size() ? &states[i] : nullptr;
}

bool entryAppRemoved(const TPdoMapState* state, std::size_t e) {
  return state && e < state->EntryList.size() && state->EntryList[e].App_Rem;
}

bool appSelected(const TPdoMapState* state) {
  return state && state->App_PDO_Map_Select;
}

// Sub-indexes compared as numbers, as the insertion catalogue writes them in decimal while an
// ESI entry may write #x (read by the ESI number rule: "#x02" is 2, not "not a number") or
// leave the sub-index out.
int subIndexNumber(const std::string& text) {
  return esiNumberOr(text, 0);
}

}  // namespace

int PdoCount(const TESI_File& slave) {
  const TDevice* device = slave.Device();
  if (!device) return 0;
  return static_cast<int>(device->TxPdo_List.size() + device->RxPdo_List.size());
}

std::optional<PdoAddress> pdoAt(const TESI_File& slave, int number) {
  const TDevice* device = slave.Device();
  if (!device || number < 0) return std::nullopt;
  const std::size_t n = static_cast<std::size_t>(number);
  const std::size_t tx = device->TxPdo_List.size();
  if (n < tx) return PdoAddress{true, n};
  if (n - tx < device->RxPdo_List.size()) return PdoAddress{false, n - tx};
  return std::nullopt;
}

std::vector<PdoMapRow> pdoMapRows(const TESI_File& slave) {
  std::vector<PdoMapRow> rows;
  const TDevice* device = slave.Device();
  if (!device) return rows;
  for (const bool input : {true, false}) {
    const std::vector<TDevicePdo>& pdos = pdosOf(*device, input);
    for (std::size_t i = 0; i < pdos.size(); ++i) {
      rows.push_back({appSelected(stateOf(slave, input, i)), pdos[i].Name, input,
                      !pdos[i].GetFixed(), pdos[i].Index_});
    }
  }
  return rows;
}

void Begin_PDO_Mapping(TESI_File& slave) {
  const TDevice* device = slave.Device();
  if (!device) return;
  for (const bool input : {true, false}) {
    for (TPdoMapState& state : statesOf(slave, *device, input)) {
      state.App_PDO_Map_Select = state.PDO_Map_Select;
      for (TEntryMapState& entry : state.EntryList)
        entry.App_Rem = entry.Removed;
      state.List_AppAddPDO = state.List_AddPDO;
    }
  }
}

bool Apply_PDO_Mapping(TESI_File& slave) {
  const TDevice* device = slave.Device();
  if (!device) return false;
  bool changed = false;
  for (const bool input : {true, false}) {
    for (TPdoMapState& state : statesOf(slave, *device, input)) {
      if (state.PDO_Map_Select != state.App_PDO_Map_Select) changed = true;
      state.PDO_Map_Select = state.App_PDO_Map_Select;
      for (TEntryMapState& entry : state.EntryList) {
        if (entry.Removed != entry.App_Rem) changed = true;
        entry.Removed = entry.App_Rem;
      }
      // Inserted objects are compared by identity: the same catalogue object at each place.
      if (state.List_AppAddPDO != state.List_AddPDO) changed = true;
      state.List_AddPDO = state.List_AppAddPDO;
      state.List_AppAddPDO.clear();
    }
  }
  if (changed) {
    // Entries that are there before and after the rebuild keep their places.
    const std::vector<TPD_Def> in = slave.PD_In_List;
    const std::vector<TPD_Def> out = slave.PD_Out_List;
    slave.Delete_List_PDO_In();
    slave.Create_List_PDO_In();
    slave.Delete_List_PDO_Out();
    slave.Create_List_PDO_Out();
    keepPlacements(in, slave.PD_In_List);
    keepPlacements(out, slave.PD_Out_List);
  }
  return changed;
}

int ACG_PDO_MapCheckBoxChange(TESI_File& slave, int number, bool selected) {
  const TDevice* device = slave.Device();
  const std::optional<PdoAddress> at = pdoAt(slave, number);
  if (!device || !at) return 0;
  const std::vector<TDevicePdo>& pdos = pdosOf(*device, at->input);
  std::vector<TPdoMapState>& states = statesOf(slave, *device, at->input);
  TPdoMapState& state = states[at->index];

  if (!selected) {
    // A PDO selected again starts with all its ESI entries and nothing inserted.
    state.App_PDO_Map_Select = false;
    for (TEntryMapState& entry : state.EntryList)
      entry.App_Rem = false;
    state.List_AppAddPDO.clear();
    return 0;
  }

  const TDevicePdo& pdo = pdos[at->index];
  // Exclusion: only the exclude lists of the other selected PDOs count, not this PDO's own.
  for (std::size_t i = 0; i < pdos.size(); ++i) {
    if (i == at->index || !states[i].App_PDO_Map_Select) continue;
    const std::vector<std::string>& excluded = pdos[i].ExcludeList;
    if (std::find(excluded.begin(), excluded.end(), pdo.Index_) != excluded.end()) {
      return kMsgPdoExcluded;
    }
  }
  // Index conflict: an object mapped by another selected PDO may not be mapped twice.
  for (std::size_t i = 0; i < pdos.size(); ++i) {
    if (i == at->index || !states[i].App_PDO_Map_Select) continue;
    const std::vector<TEntry>& others = pdos[i].EntryList;
    for (std::size_t e = 0; e < others.size(); ++e) {
      if (entryAppRemoved(&states[i], e)) continue;
      for (const TEntry& own : pdo.EntryList) {
        if (own.Index_ == others[e].Index_ && own.SubIndex == others[e].SubIndex) {
          return kMsgPdoIndexInUse;
        }
      }
    }
  }
  state.App_PDO_Map_Select = true;
  return 0;
}

std::vector<PdoContentRow> Show_Data_PDO(const TESI_File& slave, int number) {
  std::vector<PdoContentRow> rows;
  const TDevice* device = slave.Device();
  const std::optional<PdoAddress> at = pdoAt(slave, number);
  if (!device || !at) return rows;
  const TDevicePdo& pdo = pdosOf(*device, at->input)[at->index];
  const TPdoMapState* state = stateOf(slave, at->input, at->index);
  for (std::size_t e = 0; e < pdo.EntryList.size(); ++e) {
    if (entryAppRemoved(state, e)) continue;
    const TEntry& entry = pdo.EntryList[e];
    rows.push_back(
        {entry.Name, entry.Index_, entry.SubIndex, entry.BitLen, entry.DataType.DataType});
  }
  if (state) {
    for (const TPDOMapVar* item : state->List_AppAddPDO) {
      if (item)
        rows.push_back({item->Name, item->Index_, item->SubIndex, item->BitSize, item->DataType});
    }
  }
  return rows;
}

bool pdoEditable(const TESI_File& slave, int number) {
  const TDevice* device = slave.Device();
  const std::optional<PdoAddress> at = pdoAt(slave, number);
  return device && at && !pdosOf(*device, at->input)[at->index].GetFixed();
}

std::vector<const TPDOMapVar*> Insert_PDO_Candidates(const TESI_File& slave, int number) {
  std::vector<const TPDOMapVar*> candidates;
  const TDevice* device = slave.Device();
  const std::optional<PdoAddress> at = pdoAt(slave, number);
  if (!device || !at || !appSelected(stateOf(slave, at->input, at->index))) return candidates;
  const TPDOMapVarList& catalogue =
      at->input ? slave.List_In_Elemnts_PDO : slave.List_Out_Elemnts_PDO;
  candidates.reserve(catalogue.size());
  for (const TPDOMapVar& item : catalogue)
    candidates.push_back(&item);

  // Objects already mapped by an ESI entry of a selected PDO of this direction (this one
  // included) are not offered.
  const std::vector<TDevicePdo>& pdos = pdosOf(*device, at->input);
  for (std::size_t i = 0; i < pdos.size(); ++i) {
    const TPdoMapState* state = stateOf(slave, at->input, i);
    if (!appSelected(state)) continue;
    for (std::size_t e = 0; e < pdos[i].EntryList.size(); ++e) {
      if (entryAppRemoved(state, e)) continue;
      const TEntry& entry = pdos[i].EntryList[e];
      const int subIndex = subIndexNumber(entry.SubIndex);
      const auto taken =
          std::find_if(candidates.begin(), candidates.end(), [&](const TPDOMapVar* candidate) {
            return candidate->Index_ == entry.Index_ &&
                   subIndexNumber(candidate->SubIndex) == subIndex;
          });
      if (taken != candidates.end()) candidates.erase(taken);
    }
  }
  return candidates;
}

void Insert_PDO(TESI_File& slave, int number, const TPDOMapVar* item) {
  const TDevice* device = slave.Device();
  const std::optional<PdoAddress> at = pdoAt(slave, number);
  if (!item || !device || !at) return;
  TPdoMapState& state = statesOf(slave, *device, at->input)[at->index];
  if (state.App_PDO_Map_Select) state.List_AppAddPDO.push_back(item);
}

bool Remove_PDO(TESI_File& slave, int number, int row) {
  const TDevice* device = slave.Device();
  const std::optional<PdoAddress> at = pdoAt(slave, number);
  if (!device || !at || row < 0) return false;
  const TDevicePdo& pdo = pdosOf(*device, at->input)[at->index];
  if (pdo.GetFixed()) return false;
  TPdoMapState& state = statesOf(slave, *device, at->input)[at->index];
  int visible = 0;
  for (std::size_t e = 0; e < pdo.EntryList.size(); ++e) {
    if (state.EntryList[e].App_Rem) continue;
    if (visible == row) {
      // A fixed entry stays in its PDO.
      if (pdo.EntryList[e].GetFixed()) return false;
      state.EntryList[e].App_Rem = true;
      return true;
    }
    ++visible;
  }
  const std::size_t inserted = static_cast<std::size_t>(row - visible);
  if (inserted >= state.List_AppAddPDO.size()) return false;
  state.List_AppAddPDO.erase(state.List_AppAddPDO.begin() + static_cast<std::ptrdiff_t>(inserted));
  return true;
}

}  // namespace quillon
