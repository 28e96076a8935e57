/*
 * Records the earlier state of files and folders before an operation writes them. undo restores or
 * removes them in reverse order, and the destructor calls it unless commit has cleared the
 * records.
 */
#include "core/files/FolderChanges.h"

#include <system_error>

#include "core/files/AtomicFile.h"

namespace quillon {

FolderChanges::~FolderChanges() {
  undo();
}

void FolderChanges::createFolders(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> missing;
  std::error_code ec;
  // Walks upward from folder, collecting each path that does not exist yet; the root check stops
  // the walk at the top.
  for (std::filesystem::path p = folder; !p.empty() && !std::filesystem::exists(p, ec);
       p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  std::filesystem::create_directories(folder, ec);
  // Outermost first, so that undo (in reverse) removes the deepest first.
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // Only paths that really became directories are recorded, so a failed create leaves nothing
    // for undo to remove.
    if (std::filesystem::is_directory(*it, ec)) folders_.push_back(*it);
  }
}

bool FolderChanges::aboutToWrite(const std::filesystem::path& file) {
  for (const Remembered& r : files_) {
    if (r.file == file) return true;  // its first state is what counts
  }
  std::error_code ec;
  // The link itself is checked, so a dangling symlink counts as existing and is then read through
  // readWholeFile.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
    files_.push_back({file, std::nullopt});
    return true;
  }
  std::string bytes;
  if (!readWholeFile(file, bytes)) return false;
  files_.push_back({file, std::move(bytes)});
  return true;
}

void FolderChanges::undo() {
  // Reverse order restores the oldest record last.
  for (auto it = files_.rbegin(); it != files_.rend(); ++it) {
    std::error_code ec;
    if (it->oldBytes)
      writeFileAtomically(it->file, *it->oldBytes);
    else
      std::filesystem::remove(it->file, ec);
  }
  for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) {
    std::error_code ec;
    std::filesystem::remove(*it, ec);  // only an empty folder goes
  }
  files_.clear();
  folders_.clear();
}

}  // namespace quillon
