#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "core/esi/EsiDevice.h"

// The tree an ESI file (EtherCAT Slave Information, ETG.2000) decodes into. Classes follow the
// elements of the format one to one; every value is kept as the text the file holds and is
// converted only where it is used (flag rule, ESI number rule). A decoded tree never changes:
// it is shared, read-only, by every slave model of that file.
namespace quillon {

class EsiXmlDocument;

struct TVendor {
  std::string Id;
  std::string Name;
  std::string Comment;
  std::string URL;
  std::string DescriptionURL;

  bool DecodeVendor(pugi::xml_node element);
};

struct TGroup {
  std::string SortOrder;
  std::string ParentGroup;
  std::string GroupType;  // child Type
  std::string Name;
  std::string Comment;

  bool DecodeGroup(pugi::xml_node element);
};

struct TDescriptions {
  std::vector<TGroup> Groups;
  std::vector<TDevice> Devices;
  // The modules of the file's own `Modules`, after those of the module description file named
  // by the first InfoReference when the file's own list was still empty when that was read.
  std::vector<TModule> Modules;
  // Positions of Modules sorted by module ident (first occurrence first), built when decoding
  // ends; used only while it matches the list's length.
  std::vector<unsigned> ModulesByIdent;

  // Walks the children of `Descriptions`. After each child (comments included), while Modules
  // is still empty and the root names an InfoReference, the module description file
  // `OriginPath`/first InfoReference is read into `Xml_InfoRef` and its modules are appended.
  // The file is loaded at most once per call.
  bool DecodeDescriptions(pugi::xml_node Descriptions, const std::vector<std::string>& InfoRef_SL,
                          EsiXmlDocument& Xml_InfoRef, const std::filesystem::path& OriginPath);
};

struct TEtherCATInfo {
  std::string Version;
  std::vector<std::string> InfoRef_SL;  // text of each InfoReference: module description files
  std::optional<TVendor> Vendor;
  std::optional<TDescriptions> Descriptions;

  // Decodes the root element `EtherCATInfo`; module description files are looked for in
  // `OriginPath`. True when the root has at least one child node.
  bool DecodeEtherCATInfo(const std::filesystem::path& OriginPath, pugi::xml_node EtherCATInfo,
                          EsiXmlDocument& Xml_InfoRef);

  // The number of devices: those of Descriptions.Devices, none without Descriptions.
  std::size_t DeviceCount() const { return Descriptions ? Descriptions->Devices.size() : 0; }
  // The device at `index`, or null when there is none.
  const TDevice* Device(int index) const;
  // The module catalogue (Descriptions.Modules); empty without Descriptions.
  const std::vector<TModule>& Modules() const;
  // The first module whose ModuleType.ModuleIdent is exactly `ident`; null when none.
  const TModule* ModuleByIdent(const std::string& ident) const;

  // Data derived from this tree alone (for example the catalogues of a device), computed
  // once by `make` and shared by every user of the tree under `key`. Safe to call from
  // several threads.
  std::shared_ptr<const void> Memo(const std::string& key,
                                   const std::function<std::shared_ptr<const void>()>& make) const;

 private:
  mutable std::mutex memoMutex_;
  mutable std::map<std::string, std::shared_ptr<const void>> memo_;
};

// Where the module description file that an InfoReference names lies: `OriginPath` joined
// with the reference, whose "\" separators are read as this platform's. No path for a
// reference that could reach outside `OriginPath` (absolute, a drive, or a ".." part) or that
// is empty: such a file is treated as missing.
std::optional<std::filesystem::path> infoReferencePath(const std::filesystem::path& OriginPath,
                                                       std::string_view reference);

}  // namespace quillon
