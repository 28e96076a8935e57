#include "core/ethercat/EtherCatEditorOps.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <optional>
#include <system_error>
#include <utility>

#include "core/esi/EsiCache.h"
#include "core/esi/EsiModel.h"
#include "core/esi/EsiRead.h"
#include "core/esi/EsiXmlDocument.h"
#include "core/ethercat/ConfigurationCheck.h"
#include "core/files/AtomicFile.h"
#include "core/files/FolderChanges.h"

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
// project (writable whatever the source's permissions were); a target with the same bytes is
// left as it is.
bool copyFile(const std::filesystem::path& source, const std::filesystem::path& target,
              std::string* error) {
  std::error_code ec;
  if (std::filesystem::equivalent(source, target, ec) && !ec) return true;  // already there
  std::string bytes;
  if (!readWholeFile(source, bytes)) {
    if (error) *error = "cannot read " + source.string();
    return false;
  }
  // A copy that is already there, byte for byte, is not written again.
  if (std::string present; readWholeFile(target, present) && present == bytes) return true;
  std::string reason;
  if (!writeFileAtomically(target, bytes, &reason)) {
    if (error) *error = "cannot write " + target.string() + ": " + reason;
    return false;
  }
  return true;
}

// A file to copy into ESI_Files: from where, to where.
struct Copy {
  std::filesystem::path source, target;
};

// The module description files that `esiFile` names in its InfoReference elements, each with
// its place in `esiFolder`. False (with `detail`) when `esiFile` is missing or no XML, or a
// reference climbs out of its folder or names a missing file; every good one is listed.
bool infoReferenceCopies(const std::filesystem::path& esiFile,
                         const std::filesystem::path& esiFolder, std::vector<Copy>& copies,
                         std::string* detail) {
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
    copies.push_back({*source, *target});
  });
  return ok;
}

bool copyAll(const std::vector<Copy>& copies, FolderChanges* changes, std::string* detail) {
  bool ok = true;
  for (const Copy& c : copies) {
    std::error_code ec;
    if (changes) {
      changes->createFolders(c.target.parent_path());
      if (!changes->aboutToWrite(c.target)) {
        if (ok && detail) *detail = "cannot read " + c.target.string() + " before replacing it";
        ok = false;
        continue;
      }
    } else {
      std::filesystem::create_directories(c.target.parent_path(), ec);
    }
    std::string why;
    if (!copyFile(c.source, c.target, &why)) {
      if (ok && detail) *detail = why;
      ok = false;
    }
  }
  return ok;
}

bool copyInfoReferences(const std::filesystem::path& esiFile,
                        const std::filesystem::path& esiFolder, std::string* detail) {
  std::vector<Copy> copies;
  const bool listed = infoReferenceCopies(esiFile, esiFolder, copies, detail);
  // Every reference that can be copied is copied, even when another one is missing.
  const bool copied = copyAll(copies, nullptr, listed ? detail : nullptr);
  return listed && copied;
}

// True when `target` exists with bytes other than those of `source`.
bool differs(const Copy& c) {
  std::error_code ec;
  if (!std::filesystem::exists(c.target, ec)) return false;
  if (std::filesystem::equivalent(c.source, c.target, ec) && !ec) return false;
  std::string a, b;
  if (!readWholeFile(c.source, a) || !readWholeFile(c.target, b)) return true;
  return a != b;
}

// The slaves of the line that are decoded from one of the files `changed` in `esiFolder`:
// their ESI file is one of them, or names one as its module description file.
int usersOf(const std::vector<TESI_File>& DevList, const std::filesystem::path& esiFolder,
            const std::vector<Copy>& changed) {
  const auto isChanged = [&](const std::filesystem::path& file) {
    return std::any_of(changed.begin(), changed.end(), [&](const Copy& c) {
      return c.target.lexically_normal() == file.lexically_normal();
    });
  };
  int users = 0;
  for (const TESI_File& slave : DevList) {
    bool uses = isChanged(esiFolder / slave.ESIFileName);
    if (!uses && slave.EtherCATInfo) {
      for (const std::string& reference : slave.EtherCATInfo->InfoRef_SL) {
        const std::optional<std::filesystem::path> module = infoReferencePath(esiFolder, reference);
        if (module && isChanged(*module)) uses = true;
      }
    }
    users += uses ? 1 : 0;
  }
  return users;
}

}  // namespace

std::string sameNameQuestionText(const MessageList& messages, const std::string& fileName,
                                 int users) {
  return ConfigurationCheckFailure{kMsgEsiFileSameName, {users}}.text(messages) + fileName;
}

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
                                  const DeviceChooser& choose, const SameNameQuestion& sameName,
                                  EsiCache* cache) {
  AddSlaveResult result;
  // Undone unless the slave is added.
  FolderChanges changes;
  const auto refuse = [&](std::string detail) {
    changes.undo();
    result.outcome = AddSlaveResult::Outcome::Refused;
    result.message = kMsgEsiFileMalformed;
    result.detail = std::move(detail);
    return result;
  };
  try {
    const std::filesystem::path origin = folderOf(chosenFile);
    std::filesystem::path toDecode = chosenFile;
    std::filesystem::path moduleFolder = origin;
    if (!sameFolder(origin, esiFolder)) {
      // A file from elsewhere becomes part of the project: it and the module description
      // files it names are copied into ESI_Files, where the slave is read from from now on.
      toDecode = esiFolder / chosenFile.filename();
      std::vector<Copy> copies{{chosenFile, toDecode}};
      std::string detail;
      if (!infoReferenceCopies(chosenFile, esiFolder, copies, &detail)) return refuse(detail);
      std::vector<Copy> changed;
      std::copy_if(copies.begin(), copies.end(), std::back_inserter(changed), differs);
      if (!changed.empty()) {
        // Named by the first of them: the ESI file itself when it is one.
        const std::string name = changed.front().target.filename().string();
        const SameNameChoice choice = sameName
                                          ? sameName(name, usersOf(DevList, esiFolder, changed))
                                          : SameNameChoice::Cancel;
        if (choice == SameNameChoice::Cancel) {
          result.sameNameRefused = true;
          result.detail =
              "ESI_Files already holds a different file named " + name + "; nothing was added";
          return result;
        }
        if (choice == SameNameChoice::UseExisting) {
          // The files of the project stay; only those it lacks are copied.
          std::erase_if(copies, [](const Copy& c) {
            std::error_code ec;
            return std::filesystem::exists(c.target, ec);
          });
          moduleFolder = esiFolder;
        }
      }
      changes.createFolders(esiFolder);
      if (!copyAll(copies, &changes, &detail)) return refuse(detail);
    }
    // A copy with the bytes of the chosen file shares its decoded tree.
    if (cache && toDecode != chosenFile) cache->adopt(toDecode, moduleFolder, chosenFile, origin);
    std::optional<TESI_File> slave = loadSlaveFromEsiFile(toDecode, moduleFolder, choose, cache);
    if (!slave) {
      changes.undo();
      result.detail =
          "no device added: the file does not decode, describes no device, or no "
          "device was chosen";
      return result;
    }
    slave->Enable = true;
    slave->NodeAddress.clear();
    slave->Mnemonic.clear();
    DevList.push_back(std::move(*slave));
    changes.commit();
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
