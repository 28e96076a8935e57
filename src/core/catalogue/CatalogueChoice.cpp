#include "core/catalogue/CatalogueChoice.h"

namespace quillon {

DeviceChooser catalogueDeviceChooser(const CatalogueDevice& device, bool& changed) {
  changed = false;
  return [device, &changed](const std::vector<TDeviceChoiceRow>& rows) {
    const int position = device.position;
    if (position >= 0 && static_cast<std::size_t>(position) < rows.size()) {
      const TDeviceChoiceRow& row = rows[static_cast<std::size_t>(position)];
      if (row.ProductCode == device.productCode && row.RevisionNo == device.revision)
        return position;
    }
    changed = true;
    return -1;
  };
}

}  // namespace quillon
