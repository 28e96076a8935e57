#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/esi/EsiDevice.h"
#include "core/esi/EsiPdo.h"
#include "core/esi/ProcessData.h"

// Building blocks shared by the process data lists and the slot maintenance: how a PDO of the
// ESI file becomes a process data object, and how slot increments shift indexes.
namespace quillon::pd_build {

// The ESI flag rule as the 0/1 of a process data object.
int flagValue(const std::string& text);

// The sync manager kinds a PDO can be assigned to by default.
enum class PdoDirection { Inputs, Outputs };

// Whether the `Sm` attribute `pdoSm` of a PDO assigns it to a process data sync manager of
// `direction`: read as an ESI number, it names the position (from 0) of a sync manager of
// `smList` whose text, upper-cased, is "INPUTS" (or "OUTPUTS"); or the text is exactly "3"
// ("2" for outputs), for files whose sync managers carry no type text.
bool assignedToProcessData(const std::string& pdoSm, const std::vector<TSm>& smList,
                           PdoDirection direction);

// A PDO is used by default when it is assigned to a process data sync manager of `direction`
// (assignedToProcessData) and has at least one entry.
template <typename Pdo>
bool isDefaultPdo(const Pdo& pdo, const std::vector<TSm>& smList, PdoDirection direction) {
  return !pdo.EntryList.empty() && assignedToProcessData(pdo.Sm, smList, direction);
}

// An entry taken over unchanged: Index and OrigIndex both the ESI text.
TPD_Entry_Def deviceEntry(const TEntry& entry);

// A device object without entries: not a slot object, indexes the ESI text.
TPD_Def deviceObject(const TDevicePdo& pdo);

// The increment of one slot object: the device's increment times `count` when it is above 0,
// plus the slot's increment times `count` when that is above 0.
std::int64_t increment(int deviceIncrement, int slotIncrement, std::int64_t count);

// The ESI number `esiText` (0 when it is not a number) plus `delta`, written as "0x" and at
// least four upper-case hexadecimal digits; the sum is kept to 32 bits.
std::string shiftedIndex(const std::string& esiText, std::int64_t delta);

// A slot object with its entries, indexes shifted by the two increments.
TPD_Def slotObject(const TModulePdo& pdo, int slot, int instance, std::int64_t pdoIncrement,
                   std::int64_t entryIncrement);

}  // namespace quillon::pd_build
