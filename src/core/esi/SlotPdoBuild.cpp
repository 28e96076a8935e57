/*
 * Turns ESI PDOs and entries into process data objects and computes how slot increments shift
 * their indexes. isDefaultPdo decides, through assignedToProcessData, which PDOs are used.
 * deviceObject and deviceEntry copy ESI text unchanged. slotObject combines them with
 * shiftedIndex. increment gives the deltas that the callers pass to shiftedIndex.
 */
#include "core/esi/SlotPdoBuild.h"

#include "core/text/EsiNumber.h"
#include "core/text/Flags.h"
#include "core/text/TextUtil.h"

namespace quillon::pd_build {

bool assignedToProcessData(const std::string& pdoSm, const std::vector<TSm>& smList,
                           PdoDirection direction) {
  const bool inputs = direction == PdoDirection::Inputs;
  // The exact text is tested first, so a "3" or "2" counts even when smList is empty or its sync
  // managers carry no type text.
  if (pdoSm == (inputs ? "3" : "2")) return true;
  const std::optional<std::int32_t> position = parseEsiNumber(pdoSm);
  // A negative number or a position past the end of smList does not assign the PDO.
  if (!position || *position < 0 || static_cast<std::size_t>(*position) >= smList.size())
    return false;
  return asciiUpper(smList[static_cast<std::size_t>(*position)].Sm) ==
         (inputs ? "INPUTS" : "OUTPUTS");
}

int flagValue(const std::string& text) {
  return isEsiFlag(text) ? 1 : 0;
}

TPD_Entry_Def deviceEntry(const TEntry& entry) {
  TPD_Entry_Def def;
  def.OrigIndex = entry.Index_;
  def.Index = entry.Index_;
  def.SubIndex = entry.SubIndex;
  def.Name = entry.Name;
  def.Datatype = entry.DataType.DataType;
  def.Bit_Len = entry.BitLen;
  return def;
}

TPD_Def deviceObject(const TDevicePdo& pdo) {
  TPD_Def def;
  def.Fixed = flagValue(pdo.Fixed);
  def.Mandatory = flagValue(pdo.Mandatory);
  def.OrigIndex = pdo.Index_;
  def.Index = pdo.Index_;
  def.Name = pdo.Name;
  return def;
}

std::int64_t increment(int deviceIncrement, int slotIncrement, std::int64_t count) {
  std::int64_t delta = 0;
  // An increment of 0 or below adds nothing. For example, a device increment of 16, a slot
  // increment of -1 and a count of 3 give 48.
  if (deviceIncrement > 0) delta += std::int64_t{deviceIncrement} * count;
  if (slotIncrement > 0) delta += std::int64_t{slotIncrement} * count;
  return delta;
}

std::string shiftedIndex(const std::string& esiText, std::int64_t delta) {
  // The sum may be negative. Its 64-bit pattern is cut to 32 bits, so a sum of -1 becomes
  // 0xFFFFFFFF. A value of 6656 plus a delta of 2 is written 0x1A02.
  const std::int64_t value = std::int64_t{esiNumberOr(esiText, 0)} + delta;
  return formatEsiHex(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

TPD_Def slotObject(const TModulePdo& pdo, int slot, int instance, std::int64_t pdoIncrement,
                   std::int64_t entryIncrement) {
  TPD_Def def;
  def.Is_Slot = true;
  def.Slot_No = slot;
  def.Slot_InstanceNo = instance;
  def.Fixed = flagValue(pdo.Fixed);
  def.Mandatory = flagValue(pdo.Mandatory);
  def.OrigIndex = pdo.Index_;
  def.Index = shiftedIndex(pdo.Index_, pdoIncrement);
  def.Name = pdo.Name;
  def.Entry_List.reserve(pdo.EntryList.size());
  for (const TEntry& entry : pdo.EntryList) {
    TPD_Entry_Def e = deviceEntry(entry);
    // OrigIndex keeps the ESI text from deviceEntry. Only Index carries the entry increment.
    e.Index = shiftedIndex(entry.Index_, entryIncrement);
    def.Entry_List.push_back(std::move(e));
  }
  return def;
}

}  // namespace quillon::pd_build
