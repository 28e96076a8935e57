#pragma once

#include <filesystem>
#include <memory>

#include <QString>

class QLockFile;

namespace quillon::gui {

// The configurator's hold on the open project: the lock file (kProjectLockFileName) in its
// folder, taken with QLockFile for as long as the project is open, so that a second
// configurator or a writing command of quillon-cli on the same project is refused instead of
// both writing. A lock left by a process that no longer runs is taken over.
class ProjectLockKeeper {
 public:
  ProjectLockKeeper();
  ~ProjectLockKeeper();
  ProjectLockKeeper(const ProjectLockKeeper&) = delete;
  ProjectLockKeeper& operator=(const ProjectLockKeeper&) = delete;

  // Holds the lock of `projectFolder` from now on (an empty folder: none), releasing the one
  // held before. False when another process holds it: `holder` then says which, and the lock
  // held before is kept. Also false when the lock file cannot be made (`holder`: the reason).
  bool hold(const std::filesystem::path& projectFolder, QString* holder = nullptr);
  // The project folder whose lock is held; empty when none.
  const std::filesystem::path& heldFolder() const { return folder_; }

 private:
  std::unique_ptr<QLockFile> lock_;
  std::filesystem::path folder_;
};

}  // namespace quillon::gui
