#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/esi/EsiFile.h"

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
// attributes, objects and init commands.
std::string configurationDocument(const std::vector<TESI_File>& DevList);

// Writes configurationDocument atomically to `file`: the old file stays intact when this
// fails. False on failure, with a short reason in `error` when given.
bool Save_Configuration(const std::filesystem::path& file, const std::vector<TESI_File>& DevList,
                        std::string* error = nullptr);

// Rebuilds the slave line from the document at `file` and the ESI files in `esiFolder` (also
// the folder of their module description files). A missing or unreadable document gives an
// empty line. Decoded files are shared through `cache` when one is given.
//
// Per slave: the ESI file is decoded and the device Device_Index chosen; slots are prepared
// and the saved slot choices restored (slot by position, instance by position); the derived
// lists are built; the saved PDO mapping is restored and the device's process data rebuilt
// from it; then the user fields of the process data (the slot part starting at the first
// object whose Is_Slot is "1") and of the CoE objects are restored by position. Restoring a
// list stops silently at its first mismatch, keeping what was restored before it.
//
// A slave is dropped silently when its ESI_FileName is not a plain file name (a path
// separator or ".." never reads outside `esiFolder`), its file is missing or does not decode,
// or Device_Index is not an integer, negative or beyond the file's devices. Surplus elements
// are ignored. Every slave returned is prepared like a newly added one.
std::vector<TESI_File> Load_Configuration(const std::filesystem::path& file,
                                          const std::filesystem::path& esiFolder,
                                          EsiCache* cache = nullptr);

// Load_Configuration from a document's text. A text that is not XML, or lacks
// EtherCAT_Master or EtherCAT_List_Devices, gives an empty line.
std::vector<TESI_File> configurationFromText(std::string_view documentText,
                                             const std::filesystem::path& esiFolder,
                                             EsiCache* cache = nullptr);

}  // namespace quillon
