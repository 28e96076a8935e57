#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/catalogue/Catalogue.h"

namespace quillon {

// The folders whose ESI files form the catalogue: the user's folders (empty entries left
// out, each once), then the ESI_Files folder of every project under `projectsDir`, in name
// order, that is not already listed.
std::vector<std::filesystem::path> catalogueFolders(const std::vector<std::string>& userFolders,
                                                    const std::filesystem::path& projectsDir);

// The search results as the catalogue tree shows them: vendor, group, device (one order name
// and product code), revisions of that device newest first. Vendors, groups and devices keep
// the order of their best match.
struct CatalogueTreeDevice {
  std::string type;
  std::string name;         // of its newest revision
  std::string productCode;  // as the newest revision writes it
  std::vector<CatalogueEntry> revisions;
};
struct CatalogueTreeGroup {
  std::string name;  // the group's name, else its type text
  std::vector<CatalogueTreeDevice> devices;
};
struct CatalogueTreeVendor {
  std::string name;
  std::vector<CatalogueTreeGroup> groups;
};
std::vector<CatalogueTreeVendor> catalogueTree(const std::vector<CatalogueEntry>& entries);

}  // namespace quillon
