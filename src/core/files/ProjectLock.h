#pragma once

#include <filesystem>
#include <string>

// One writer per project: whoever changes a project's documents or images holds the lock file
// in its folder for as long as it may write. The file is the one the configurator's window
// layer takes with QLockFile, in the same form (created exclusively, holding the process id,
// the program name and the host name, one a line, with an advisory lock on the open file), so
// the configurator and the command-line tool exclude each other. A lock left by a process that
// no longer runs on this host is stale and is taken over.
namespace quillon {

// The lock file inside a project folder.
inline constexpr const char* kProjectLockFileName = "Quillon.lock";

// "Error! The project is in use by another configurator or command, so nothing was changed: "
// followed by the holder (ProjectLock::holder).
inline constexpr int kMsgProjectInUse = 37;

class ProjectLock {
 public:
  enum class Status {
    Held,    // this object holds the lock until it is released or destroyed
    InUse,   // a running process holds it; `holder` says which
    Failed,  // the lock file cannot be created or read; `error` says why
  };

  // Takes the lock of `projectFolder`, taking over a stale one.
  static ProjectLock acquire(const std::filesystem::path& projectFolder);

  ProjectLock() = default;
  ProjectLock(ProjectLock&& other) noexcept;
  ProjectLock& operator=(ProjectLock&& other) noexcept;
  ProjectLock(const ProjectLock&) = delete;
  ProjectLock& operator=(const ProjectLock&) = delete;
  ~ProjectLock();

  Status status() const { return status_; }
  bool held() const { return status_ == Status::Held; }
  // "process 1234 (quillon) on host" for InUse; the reason for Failed.
  const std::string& holder() const { return detail_; }
  const std::filesystem::path& file() const { return file_; }
  // Removes the lock file when held.
  void release();

 private:
  Status status_ = Status::Failed;
  std::filesystem::path file_;
  std::string detail_;
  int fd_ = -1;
};

// The name the lock file gives this program (the file name of its executable).
std::string lockProgramName();

}  // namespace quillon
