#pragma once

#include <cstdint>
#include <string>

#include "core/esi/EsiPdo.h"
#include "core/esi/ProcessData.h"

// Building blocks shared by the process data lists and the slot maintenance: how a PDO of the
// ESI file becomes a process data object, and how slot increments shift indexes.
namespace quillon::pd_build {

// The ESI flag rule as the 0/1 of a process data object.
int flagValue(const std::string& text);

// A PDO is used by default when it is assigned to sync manager `sm` (the text exactly) and
// has at least one entry.
template <typename Pdo>
bool isDefaultPdo(const Pdo& pdo, const char* sm) {
  return pdo.Sm == sm && !pdo.EntryList.empty();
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
