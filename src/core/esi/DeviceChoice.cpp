/*
 * Turns the devices of a decoded ESI file into choice rows and loads a slave model from a file.
 * Loading decodes the file, picks the only device or asks the chooser, sets DeviceIndex and
 * prepares the device. Any failure, including an exception, gives no model.
 */
#include "core/esi/DeviceChoice.h"

namespace quillon {

std::vector<TDeviceChoiceRow> deviceChoiceRows(const TEtherCATInfo& info) {
  std::vector<TDeviceChoiceRow> rows;
  if (!info.Descriptions) return rows;
  // Read once and repeated on every row; empty without a vendor.
  const std::string vendor = info.Vendor ? info.Vendor->Name : std::string();
  for (const TDevice& device : info.Descriptions->Devices) {
    rows.push_back(
        {device.Name, vendor, device.DeviceType.ProductCode, device.DeviceType.RevisionNo});
  }
  return rows;
}

namespace {

std::optional<TESI_File> loadSlave(const std::filesystem::path& ESI_File,
                                   const std::filesystem::path& OriginPath,
                                   const DeviceChooser& choose, EsiCache* cache) {
  TESI_File slave;
  if (!slave.DecodeESI(ESI_File, OriginPath, cache)) return std::nullopt;
  const int count = slave.DeviceCount();
  // A file that describes no device gives no model.
  if (count == 0) return std::nullopt;
  int index = 0;
  if (count > 1) {
    // A missing chooser counts as a cancel (-1); any answer outside 0..count-1 gives no model.
    index = choose ? choose(deviceChoiceRows(*slave.EtherCATInfo)) : -1;
    if (index < 0 || index >= count) return std::nullopt;
  }
  slave.DeviceIndex = index;
  if (!slave.PrepareDevice()) return std::nullopt;
  return slave;
}

}  // namespace

std::optional<TESI_File> loadSlaveFromEsiFile(const std::filesystem::path& ESI_File,
                                              const std::filesystem::path& OriginPath,
                                              const DeviceChooser& choose, EsiCache* cache) {
  try {
    return loadSlave(ESI_File, OriginPath, choose, cache);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace quillon
