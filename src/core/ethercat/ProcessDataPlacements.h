#pragma once

#include <vector>

#include "core/esi/ProcessData.h"

namespace quillon {

// Carries the user's fields of process data entries (Position, StartBit, Mnemonic) across a
// rebuild of one direction's list, so that changing the mapping of one PDO keeps the work done
// on every other. An entry of `after` takes the fields of the entry of `before` that is the
// same entry: same slot and instance, same PDO original index, same entry original index and
// sub-index, and the same position among entries that agree on all of these. Entries new in
// `after` keep the (empty) fields they were built with.
void keepPlacements(const std::vector<TPD_Def>& before, std::vector<TPD_Def>& after);

}  // namespace quillon
