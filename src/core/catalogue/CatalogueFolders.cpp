/*
 * Builds the list of catalogue folders and shapes search entries into a tree. Folders are the
 * user's entries followed by existing project ESI_Files directories, with duplicates dropped by
 * their lexically normalised spelling. The tree groups a flat entry list by vendor, then group,
 * then device (order name plus product code). Each device's revisions are sorted by numeric
 * revision, newest first.
 */
#include "core/catalogue/CatalogueFolders.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "core/text/TextUtil.h"

namespace quillon {

std::vector<std::filesystem::path> catalogueFolders(const std::vector<std::string>& userFolders,
                                                    const std::filesystem::path& projectsDir) {
  std::vector<std::filesystem::path> folders;
  std::set<std::string> seen;
  // The key is purely lexical, with no filesystem lookup: "a/./b" and "a/b" count as one, but a
  // symlink and its target do not. The first spelling seen is the one kept.
  const auto add = [&](const std::filesystem::path& folder) {
    const std::string key = folder.lexically_normal().string();
    if (seen.insert(key).second) folders.push_back(folder);
  };
  for (const std::string& folder : userFolders) {
    // Whitespace-only entries are skipped, but a kept folder is added as written, untrimmed.
    if (!trim(folder).empty()) add(std::filesystem::path(folder));
  }
  std::error_code error;
  std::vector<std::filesystem::path> projects;
  // A missing or unreadable `projectsDir` ends the loop quietly. Projects found before the error
  // are still used.
  for (std::filesystem::directory_iterator it(projectsDir, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code typeError;
    if (it->is_directory(typeError)) projects.push_back(it->path());
  }
  // Sorted so the order does not depend on directory iteration order.
  std::sort(projects.begin(), projects.end());
  for (const std::filesystem::path& project : projects) {
    const std::filesystem::path esi = project / "ESI_Files";
    std::error_code typeError;
    if (std::filesystem::is_directory(esi, typeError)) add(esi);
  }
  return folders;
}

std::vector<CatalogueTreeVendor> catalogueTree(const std::vector<CatalogueEntry>& entries) {
  std::vector<CatalogueTreeVendor> vendors;
  // Returns the first element that matches, else a default element appended at the end. New
  // vendors, groups and devices therefore appear in the order of their first entry.
  const auto find = [](auto& list, const auto& match) -> auto& {
    const auto it = std::find_if(list.begin(), list.end(), match);
    return it != list.end() ? *it : list.emplace_back();
  };
  for (const CatalogueEntry& e : entries) {
    const CatalogueDevice& d = e.device;
    CatalogueTreeVendor& vendor =
        find(vendors, [&](const auto& v) { return v.name == d.vendorName; });
    vendor.name = d.vendorName;
    // A group with no name is keyed by its type text.
    const std::string groupName = d.groupName.empty() ? d.groupType : d.groupName;
    CatalogueTreeGroup& group =
        find(vendor.groups, [&](const auto& g) { return g.name == groupName; });
    group.name = groupName;
    // When both product codes parse, devices merge by value, so "#x0E123052" and "0x0E123052"
    // share one node. Otherwise the texts must be equal.
    const std::optional<std::uint32_t> code = catalogueNumber(d.productCode);
    CatalogueTreeDevice& device = find(group.devices, [&](const CatalogueTreeDevice& t) {
      return t.type == d.type &&
             (code ? catalogueNumber(t.productCode) == code : t.productCode == d.productCode);
    });
    // The first entry fixes type and code for matching. Name and code are replaced by the newest
    // revision at the end.
    if (device.revisions.empty()) {
      device.type = d.type;
      device.productCode = d.productCode;
    }
    device.revisions.push_back(e);
  }
  for (CatalogueTreeVendor& vendor : vendors) {
    for (CatalogueTreeGroup& group : vendor.groups) {
      for (CatalogueTreeDevice& device : group.devices) {
        // Sorts newest first. A revision that does not parse counts as 0 and sinks to the end; the
        // stable sort keeps equal revisions in input order.
        std::stable_sort(device.revisions.begin(), device.revisions.end(),
                         [](const CatalogueEntry& a, const CatalogueEntry& b) {
                           const auto ra = catalogueNumber(a.device.revision);
                           const auto rb = catalogueNumber(b.device.revision);
                           return ra.value_or(0) > rb.value_or(0);
                         });
        device.name = device.revisions.front().device.name;
        device.productCode = device.revisions.front().device.productCode;
      }
    }
  }
  return vendors;
}

}  // namespace quillon
