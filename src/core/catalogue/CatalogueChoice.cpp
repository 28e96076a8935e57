/*
 * Ties a slave added from the catalogue to the exact device the user picked. The chooser accepts
 * only the row at the indexed position, and only if that row has the same product code and
 * revision texts. The current-check scans the file again.
 */
#include "core/catalogue/CatalogueChoice.h"

namespace quillon {

DeviceChooser catalogueDeviceChooser(const CatalogueDevice& device, bool& changed) {
  changed = false;
  // `device` is captured by copy, but `changed` is captured by reference. The caller's bool must
  // outlive every call of the returned chooser.
  return [device, &changed](const std::vector<TDeviceChoiceRow>& rows) {
    const int position = device.position;
    if (position >= 0 && static_cast<std::size_t>(position) < rows.size()) {
      const TDeviceChoiceRow& row = rows[static_cast<std::size_t>(position)];
      // The comparison is exact text, so "#x10" against "#x0010" counts as a change even though
      // both have the same value.
      if (row.ProductCode == device.productCode && row.RevisionNo == device.revision)
        return position;
    }
    changed = true;
    return -1;
  };
}

bool catalogueDeviceIsCurrent(const std::string& file, const CatalogueDevice& device) {
  const CatalogueFileScan scan = scanEsiFile(file);
  // A negative position, or one past the scanned list, means not current. This includes a failed
  // scan, which has no devices.
  if (device.position < 0 || static_cast<std::size_t>(device.position) >= scan.devices.size())
    return false;
  const CatalogueDevice& now = scan.devices[static_cast<std::size_t>(device.position)];
  return now.type == device.type && now.productCode == device.productCode &&
         now.revision == device.revision;
}

}  // namespace quillon
