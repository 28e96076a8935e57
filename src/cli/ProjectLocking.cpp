/*
 * Takes the project's writer lock for a changing command and on failure explains why: another
 * holder (named with the lock file) or a lock that could not be made.
 */
#include "cli/ProjectLocking.h"

#include <iostream>

#include "core/shell/MessageList.h"

namespace quillon::cli {

bool lockProjectForWriting(const std::string& projectFolder, ProjectLock& lock) {
  lock = ProjectLock::acquire(projectFolder);
  if (lock.held()) return true;
  // Only InUse names the holder and the lock file; any other failure prints holder() as the reason
  // text.
  if (lock.status() == ProjectLock::Status::InUse) {
    const MessageList messages;
    std::cerr << messages[kMsgProjectInUse] << lock.holder() << " holds " << lock.file().string()
              << "\n";
  } else {
    std::cerr << "cannot lock the project: " << lock.holder() << "\n";
  }
  return false;
}

}  // namespace quillon::cli
