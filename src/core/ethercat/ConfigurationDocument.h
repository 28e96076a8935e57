#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/esi/EsiFile.h"
#include "core/files/ContentFingerprint.h"
#include "core/shell/ProgressStep.h"

// "EtherCAT_Master.xml", the EtherCAT side of a project: the ordered line of slaves the
// gateway drives as EtherCAT master, and for each slave what the user chose on top of its ESI
// file (slot modules, PDO mapping, the place of every process data entry and CoE object in the
// gateway's exchange array, node address, description).
//
//   <EtherCAT_Master>
//     <EtherCAT_List_Devices>
//       <EtherCAT_Device> <ESI_FileName/> ... <CoE/> </EtherCAT_Device>
//     </EtherCAT_List_Devices>
//   </EtherCAT_Master>
//
// Plain XML without attributes or declaration, UTF-8. The editor reads back only the user's
// choices and derives everything else from the ESI files in the project's ESI_Files folder
// again; the bank2 image builder takes every value from this document, so the writer fills
// every element, also those the editor ignores when reading.
namespace quillon {

// The file name of the document inside a project folder.
inline constexpr const char* kEtherCatMasterFileName = "EtherCAT_Master.xml";

// The document for `DevList`, each slave serialised from its chosen device (DeviceIndex):
// identity, slot choices, sync managers (the first Inputs/Outputs and MBoxIn/MBoxOut `Sm`),
// PDO mapping (inserted objects by their position in the slave's catalogue), process data
// (device objects, then slot objects) and, only when the device's mailbox has CoE, the CoE
// attributes, objects and init commands. An unresolved slave is its saved element, unchanged.
// Throws std::bad_alloc when the tree cannot be built whole.
std::string configurationDocument(const std::vector<TESI_File>& DevList);

// The fingerprint of configurationDocument(DevList), computed without holding the document:
// equal fingerprints mean OK would write what the document already holds.
ContentFingerprint configurationFingerprint(const std::vector<TESI_File>& DevList);

// Writes configurationDocument atomically to `file`: the old file stays intact when this
// fails. False on failure, with a short reason in `error` when given: a line beyond
// kMaxConfigurationItems, a tree that could not be built whole (memory), a failed write, or
// "cancelled" when `progress` (called before each slave with the slaves written and the
// slaves in all) asked to stop.
bool Save_Configuration(const std::filesystem::path& file, const std::vector<TESI_File>& DevList,
                        std::string* error = nullptr, const ProgressStep& progress = {});

// Limits over a whole configuration, far above any real line of slaves; a document or a line
// beyond them is refused with a message naming the limit, rather than read or written.
inline constexpr std::uintmax_t kMaxConfigurationBytes = std::uintmax_t{512} * 1024 * 1024;
inline constexpr std::size_t kMaxConfigurationItems =
    1000000;  // CoE objects + process data entries

// Why `DevList` is beyond kMaxConfigurationItems, or an empty text when it is not.
std::string configurationLimitError(const std::vector<TESI_File>& DevList);

// A configuration document as read: the slave line and what could not be rebuilt.
struct ConfigurationRead {
  // Every slave of the document in its order. A slave whose ESI file is missing, does not
  // decode, or lacks the device Device_Index names is kept as an unresolved entry
  // (TESI_File::Unresolved) holding its element unchanged.
  std::vector<TESI_File> DevList;
  // The ESI file names of the unresolved slaves, each once, in the order of first use.
  std::vector<std::string> missingFiles;
  // Why the document could not be read whole (a parse failure with its line and column, a NUL
  // character, a root that is not EtherCAT_Master, a limit, memory running out); empty when
  // it was. Then DevList holds what was read before, and must never be written back.
  std::string error;
  // The read was stopped by its ProgressStep; then `error` is "cancelled" and DevList holds
  // what was read before.
  bool cancelled = false;

  bool ok() const { return error.empty(); }
  std::size_t unresolvedCount() const;
};

// Rebuilds the slave line from the document at `file` and the ESI files in `esiFolder` (also
// the folder of their module description files). A document that does not exist gives an
// empty line; one that cannot be read, or read whole, gives `error`. Decoded files are shared
// through `cache` when one is given.
//
// Per slave: the ESI file is decoded and the device Device_Index chosen; slots are prepared
// and the saved slot choices restored (slot by position, instance by position); the derived
// lists are built; the saved PDO mapping is restored and the device's process data rebuilt
// from it; then the user fields of the process data (the slot part starting at the first
// object whose Is_Slot is "1") and of the CoE objects are restored by position. Restoring a
// list stops silently at its first mismatch, keeping what was restored before it.
//
// A slave is unresolved when its ESI_FileName is not a plain file name (a path separator or
// ".." never reads outside `esiFolder`), its file is missing or does not decode, or
// Device_Index is not an integer, negative or beyond the file's devices. Surplus elements are
// ignored. Every resolved slave is prepared like a newly added one.
//
// `progress`, when given, is called before each slave with the slaves read and the slaves in
// all, and once more at the end; when it returns false the read stops (`cancelled`).
ConfigurationRead readConfiguration(const std::filesystem::path& file,
                                    const std::filesystem::path& esiFolder,
                                    EsiCache* cache = nullptr, const ProgressStep& progress = {});

// readConfiguration from a document's text.
ConfigurationRead readConfigurationText(std::string_view documentText,
                                        const std::filesystem::path& esiFolder,
                                        EsiCache* cache = nullptr,
                                        const ProgressStep& progress = {});

// The slave line of readConfiguration, unresolved slaves included; an empty line when the
// document could not be read whole.
std::vector<TESI_File> Load_Configuration(const std::filesystem::path& file,
                                          const std::filesystem::path& esiFolder,
                                          EsiCache* cache = nullptr);

// The same from a document's text.
std::vector<TESI_File> configurationFromText(std::string_view documentText,
                                             const std::filesystem::path& esiFolder,
                                             EsiCache* cache = nullptr);

}  // namespace quillon
