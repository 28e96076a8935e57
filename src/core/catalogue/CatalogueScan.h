#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the device catalogue keeps of one ESI file: the identity of each of its devices,
// read in one walk over the parsed document by the same rules the ESI decoding follows
// (element order, the LcId rule for names, the last Vendor and Descriptions winning), without
// building the decoded tree.
namespace quillon {

// One device of an ESI file as the catalogue lists it. Texts are as the file writes them.
struct CatalogueDevice {
  int position = -1;  // position in Descriptions.Devices: the DeviceIndex "Add" would set
  std::string vendorId;
  std::string vendorName;
  std::string type;         // the device's Type text (its order name, "EL3602")
  std::string productCode;  // for example "#x0E123052"
  std::string revision;     // for example "#x00140000"
  std::string name;         // Name by the LcId rule (English, else the first)
  std::string groupType;    // the device's GroupType text
  std::string groupName;    // Name of the Group of that Type (LcId rule); empty when none
  bool modular = false;     // the device has slots for modules
  int txPdos = 0;
  int rxPdos = 0;
  int coeObjects = 0;  // dictionary objects of the device's profiles
};

// What reading one file came to.
struct CatalogueFileScan {
  enum class Kind {
    Devices,  // an ESI file (possibly with no device)
    Modules,  // a module description file (root EtherCATModule): no devices
    Failed,   // not read: `error` says why
  };
  Kind kind = Kind::Failed;
  std::string error;
  std::vector<CatalogueDevice> devices;
};

// Reads the file `file` for the catalogue. Never throws; a file that is missing, too large,
// not XML or not ESI is Failed with the reason.
CatalogueFileScan scanEsiFile(const std::filesystem::path& file);

// The value of a product code or revision text: "#x1D43052", "0x1D43052" and "30683218"
// all read as 30683218. No value for any other text or one above 32 bits.
std::optional<std::uint32_t> catalogueNumber(std::string_view text);

}  // namespace quillon
