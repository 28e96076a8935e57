#include "core/ethercat/EtherCatEditorOps.h"

#include <exception>
#include <optional>
#include <system_error>
#include <utility>

#include "core/esi/EsiModel.h"
#include "core/esi/EsiRead.h"
#include "core/esi/EsiXmlDocument.h"
#include "core/files/AtomicFile.h"

namespace quillon {
namespace {

// The folder a file lies in; "." for a bare file name.
std::filesystem::path folderOf(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

// True when the two folders are one: the same directory on disk (however it is spelt), or,
// when that cannot be told, the same normalised absolute path.
bool sameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  if (std::filesystem::equivalent(a, b, error) && !error) return true;
  const std::filesystem::path absoluteA = std::filesystem::absolute(a, error);
  if (error) return false;
  const std::filesystem::path absoluteB = std::filesystem::absolute(b, error);
  if (error) return false;
  std::string left = absoluteA.lexically_normal().string();
  std::string right = absoluteB.lexically_normal().string();
  while (left.size() > 1 && left.back() == '/')
    left.pop_back();
  while (right.size() > 1 && right.back() == '/')
    right.pop_back();
  return left == right;
}

// Copies `source` to `target`, replacing it atomically. The copy is a new file of the
// project (writable whatever the source's permissions were).
bool copyFile(const std::filesystem::path& source, const std::filesystem::path& target,
              std::string* error) {
  std::error_code ec;
  if (std::filesystem::equivalent(source, target, ec) && !ec) return true;  // already there
  std::string bytes;
  if (!readWholeFile(source, bytes)) {
    if (error) *error = "cannot read " + source.string();
    return false;
  }
  std::string reason;
  if (!writeFileAtomically(target, bytes, &reason)) {
    if (error) *error = "cannot write " + target.string() + ": " + reason;
    return false;
  }
  return true;
}

bool copyInfoReferences(const std::filesystem::path& esiFile,
                        const std::filesystem::path& esiFolder, std::string* detail) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(esiFile, error)) {
    if (detail) *detail = "no file " + esiFile.string();
    return false;
  }
  EsiXmlDocument document;
  if (!document.load(esiFile)) {
    if (detail) *detail = esiFile.string() + " is not well-formed XML";
    return false;
  }
  const pugi::xml_node root = document.topElement("EtherCATInfo");
  if (!root) return true;
  const std::filesystem::path origin = folderOf(esiFile);
  bool ok = true;
  const auto fail = [&](const std::string& why) {
    if (ok && detail) *detail = why;
    ok = false;
  };
  esi_read::forEachChild(root, [&](pugi::xml_node child, const char* name) {
    if (!esi_read::is(name, "InfoReference")) return;
    const std::string reference = esi_read::text(child);
    // A reference is a path relative to the ESI file's folder; one that is absolute or
    // climbs out of it counts as missing, so nothing lands outside ESI_Files.
    const std::optional<std::filesystem::path> source = infoReferencePath(origin, reference);
    const std::optional<std::filesystem::path> target = infoReferencePath(esiFolder, reference);
    if (!source || !target)
      return fail("the referenced file \"" + reference + "\" is not inside " + origin.string());
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*source, ec))
      return fail("the referenced file " + source->string() + " is missing");
    std::filesystem::create_directories(target->parent_path(), ec);
    std::string why;
    if (!copyFile(*source, *target, &why)) return fail(why);
  });
  return ok;
}

}  // namespace

bool CopyInfoReferenceFile(const std::filesystem::path& esiFile,
                           const std::filesystem::path& esiFolder) {
  try {
    return copyInfoReferences(esiFile, esiFolder, nullptr);
  } catch (const std::exception&) {
    return false;
  }
}

AddSlaveResult Add_EtherCAT_Slave(std::vector<TESI_File>& DevList,
                                  const std::filesystem::path& chosenFile,
                                  const std::filesystem::path& esiFolder,
                                  const DeviceChooser& choose, EsiCache* cache) {
  AddSlaveResult result;
  const auto refuse = [&](std::string detail) {
    result.outcome = AddSlaveResult::Outcome::Refused;
    result.message = kMsgEsiFileMalformed;
    result.detail = std::move(detail);
    return result;
  };
  try {
    const std::filesystem::path origin = folderOf(chosenFile);
    std::filesystem::path toDecode = chosenFile;
    if (!sameFolder(origin, esiFolder)) {
      // A file from elsewhere becomes part of the project: it and the module description
      // files it names are copied into ESI_Files, where the slave is read from from now on.
      std::error_code error;
      std::filesystem::create_directories(esiFolder, error);
      toDecode = esiFolder / chosenFile.filename();
      std::string detail;
      if (!copyFile(chosenFile, toDecode, &detail)) return refuse(detail);
      if (!copyInfoReferences(chosenFile, esiFolder, &detail)) return refuse(detail);
    }
    std::optional<TESI_File> slave = loadSlaveFromEsiFile(toDecode, origin, choose, cache);
    if (!slave) {
      result.detail =
          "no device added: the file does not decode, describes no device, or no "
          "device was chosen";
      return result;
    }
    slave->Enable = true;
    slave->NodeAddress.clear();
    slave->Mnemonic.clear();
    DevList.push_back(std::move(*slave));
    result.outcome = AddSlaveResult::Outcome::Added;
    result.index = static_cast<int>(DevList.size()) - 1;
  } catch (const std::exception& e) {
    return refuse(e.what());
  }
  return result;
}

bool Remove_EtherCAT_Slave(std::vector<TESI_File>& DevList, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= DevList.size()) return false;
  DevList.erase(DevList.begin() + index);
  return true;
}

bool EtherCAT_Slave_Move_Up(std::vector<TESI_File>& DevList, int index) {
  if (index < 1 || static_cast<std::size_t>(index) >= DevList.size()) return false;
  std::swap(DevList[static_cast<std::size_t>(index)], DevList[static_cast<std::size_t>(index) - 1]);
  return true;
}

bool EtherCAT_Slave_Move_Down(std::vector<TESI_File>& DevList, int index) {
  if (index < 0 || static_cast<std::size_t>(index) + 1 >= DevList.size()) return false;
  std::swap(DevList[static_cast<std::size_t>(index)], DevList[static_cast<std::size_t>(index) + 1]);
  return true;
}

}  // namespace quillon
