#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillon {

// The files an operation writes into a folder, remembered so that the operation can be undone
// when it does not come to its end: every file it replaces gets its old bytes back, every file
// and folder it creates is removed again.
class FolderChanges {
 public:
  FolderChanges() = default;
  FolderChanges(const FolderChanges&) = delete;
  FolderChanges& operator=(const FolderChanges&) = delete;
  // Undoes what is not committed.
  ~FolderChanges();

  // Creates `folder` and its missing parents, remembering those it created.
  void createFolders(const std::filesystem::path& folder);
  // Remembers `file` as it is now (its bytes, or that it does not exist) before it is written;
  // false when an existing file cannot be read (then it must not be written).
  bool aboutToWrite(const std::filesystem::path& file);
  // Keeps every change.
  void commit() { files_.clear(), folders_.clear(); }
  // Restores every remembered file and removes the created folders (deepest first, only when
  // empty), in reverse order.
  void undo();

 private:
  struct Remembered {
    std::filesystem::path file;
    std::optional<std::string> oldBytes;  // nothing: the file did not exist
  };
  std::vector<Remembered> files_;
  std::vector<std::filesystem::path> folders_;
};

}  // namespace quillon
