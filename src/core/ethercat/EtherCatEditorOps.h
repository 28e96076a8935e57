#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/esi/DeviceChoice.h"
#include "core/esi/EsiFile.h"
#include "core/shell/MessageList.h"

// The slave list operations of the EtherCAT master editor: adding a slave from an ESI file
// (copied with its module description files into the project's ESI_Files folder), removing
// one, and moving one up or down. The window asks and shows; the rules are here.
namespace quillon {

// "Error!! File Malformed or No All Reference Files Found": shown as an error when an ESI file
// picked from another folder cannot be read, or names module description files that are not
// beside it.
inline constexpr int kMsgEsiFileMalformed = 5420;

// Copies the module description files that the ESI file `esiFile` names in its InfoReference
// elements into `esiFolder`, each at the same relative place it has beside the ESI file
// ("Modules\Coupler.xml" goes to esiFolder/Modules/Coupler.xml, sub-folders created),
// replacing files of the same name. False when `esiFile` is missing or is not XML, when a
// referenced file is missing, when a reference is absolute or climbs out of its folder with
// ".." (nothing is ever written outside `esiFolder`), or when a copy fails; every reference
// that can be copied is copied. A file without the root EtherCATInfo names none: true.
bool CopyInfoReferenceFile(const std::filesystem::path& esiFile,
                           const std::filesystem::path& esiFolder);

// "A different ESI file of this name is already in the project ..." with %d (the slaves of the
// line using it) and followed by the file name: replace it (Yes), use the existing one (No),
// add nothing (Cancel).
inline constexpr int kMsgEsiFileSameName = 5461;

// The answer to the question about a file whose name is taken in ESI_Files by another content.
enum class SameNameChoice {
  Replace,      // copy the new file over the old one: every slave using it is decoded from it
  UseExisting,  // copy nothing: the slave is added from the file already in ESI_Files
  Cancel,       // add nothing
};

// Asks what to do when the ESI file to add, or a module description file it names, has the
// name of a file in ESI_Files with another content. `fileName` is the name of that file (the
// ESI file's when it is one of them); `users` the number of slaves of the line decoded from
// such a file (their ESI file, or the module description file their ESI file names).
using SameNameQuestion = std::function<SameNameChoice(const std::string& fileName, int users)>;

// The same-name question in the list's language: kMsgEsiFileSameName with `users` and the name.
std::string sameNameQuestionText(const MessageList& messages, const std::string& fileName,
                                 int users);

// What adding a slave came to.
struct AddSlaveResult {
  enum class Outcome {
    Added,    // the slave is the last one of the list
    Refused,  // show `message` as an error; nothing was added
    Ignored,  // nothing was added, and nothing is shown
  };
  Outcome outcome = Outcome::Ignored;
  int message = 0;     // kMsgEsiFileMalformed when refused
  std::string detail;  // what went wrong, for the command line (English, not for the window)
  int index = -1;      // the position of the new slave in the list when added
  bool sameNameRefused = false;  // ignored because the same-name question was cancelled

  bool added() const { return outcome == Outcome::Added; }
};

// Adds a slave from the ESI file `chosenFile` to the end of `DevList`, as "Add" does:
//  - from a folder other than `esiFolder` (the project's ESI_Files), the file is copied into
//    `esiFolder` under its own name, and so are the module description files it names
//    (CopyInfoReferenceFile); a referenced file that is missing, or a copy that fails, refuses
//    the slave with kMsgEsiFileMalformed;
//  - when one of these files would replace a file of the same name with another content,
//    `sameName` is asked first: Replace copies them all, UseExisting keeps every file already
//    in `esiFolder`, copies only those it lacks and decodes from there (module files too),
//    Cancel adds nothing (sameNameRefused); identical files are not asked about;
//  - from `esiFolder` itself nothing is copied or checked;
//  - the file is decoded with module files looked for beside `chosenFile`; a file that does
//    not decode or describes no device is ignored;
//  - a file with several devices asks `choose`; no choice (or one out of range) is ignored;
//  - the slave is prepared and appended, enabled, with empty node address and description.
// An add that does not end with a new slave leaves `esiFolder` exactly as it was: what it
// copied is removed, what it replaced is restored, folders it created are removed.
// The same file and device may be added any number of times.
AddSlaveResult Add_EtherCAT_Slave(std::vector<TESI_File>& DevList,
                                  const std::filesystem::path& chosenFile,
                                  const std::filesystem::path& esiFolder,
                                  const DeviceChooser& choose, const SameNameQuestion& sameName,
                                  EsiCache* cache = nullptr);

// Removes the slave at `index`; false (nothing changes) when there is none. The ESI files stay
// in ESI_Files.
bool Remove_EtherCAT_Slave(std::vector<TESI_File>& DevList, int index);

// Moves the slave at `index` one place towards the start (Up) or the end (Down); false, with
// nothing changed, for the first (last) slave or an index without a slave. After a move the
// slave is at index - 1 (index + 1).
bool EtherCAT_Slave_Move_Up(std::vector<TESI_File>& DevList, int index);
bool EtherCAT_Slave_Move_Down(std::vector<TESI_File>& DevList, int index);

}  // namespace quillon
