#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/esi/EsiFile.h"

namespace quillon {

class EsiCache;

// One row of the device selection: the texts exactly as the ESI file writes them.
struct TDeviceChoiceRow {
  std::string DeviceName;
  std::string VendorName;   // the same on every row; empty when the file has no vendor
  std::string ProductCode;  // for example #x00001234, unconverted
  std::string RevisionNo;
};

// One row per device of the decoded file, in the order of Descriptions.Devices.
std::vector<TDeviceChoiceRow> deviceChoiceRows(const TEtherCATInfo& info);

// Asks the user which device of a file with two or more devices the slave is: returns its
// position in `rows`, or -1 when the user cancels or confirms without a row.
using DeviceChooser = std::function<int(const std::vector<TDeviceChoiceRow>& rows)>;

// Adding a slave from an ESI file: decode it (module description files looked for in
// `OriginPath`), choose the device (position 0 for a file with one device, `choose` for more),
// set DeviceIndex and prepare the model. No model when the file does not decode, describes no
// device, or the user chooses none (or a position out of range).
std::optional<TESI_File> loadSlaveFromEsiFile(const std::filesystem::path& ESI_File,
                                              const std::filesystem::path& OriginPath,
                                              const DeviceChooser& choose,
                                              EsiCache* cache = nullptr);

}  // namespace quillon
