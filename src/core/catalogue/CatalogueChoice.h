#pragma once

#include "core/catalogue/CatalogueScan.h"
#include "core/esi/DeviceChoice.h"

namespace quillon {

// The device chooser of a slave added from the catalogue: the catalogue's position of the
// device, provided the file still holds that device there (the same product code and
// revision texts); otherwise no device, and `changed` is set, so a file changed since it was
// indexed never adds another device than the one the user chose.
DeviceChooser catalogueDeviceChooser(const CatalogueDevice& device, bool& changed);

// True when the ESI file `file` still holds `device` at its position (the same order name,
// product code and revision texts): the catalogue's entry is current. Reads the file.
bool catalogueDeviceIsCurrent(const std::string& file, const CatalogueDevice& device);

}  // namespace quillon
