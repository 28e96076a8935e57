#include "gui/shell/ProjectLockKeeper.h"

#include <QLockFile>

#include "core/files/ProjectLock.h"
#include "gui/common/QtText.h"

namespace quillon::gui {

ProjectLockKeeper::ProjectLockKeeper() = default;
ProjectLockKeeper::~ProjectLockKeeper() = default;

bool ProjectLockKeeper::hold(const std::filesystem::path& projectFolder, QString* holder) {
  if (projectFolder.empty()) {
    lock_.reset();
    folder_.clear();
    return true;
  }
  if (lock_ && projectFolder == folder_) return true;
  auto lock = std::make_unique<QLockFile>(toQ(projectFolder / kProjectLockFileName));
  // The lock lasts as long as the project is open, however long that is: only a lock of a
  // process that no longer runs is stale.
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) {
    if (holder) {
      qint64 pid = 0;
      QString host, program;
      if (lock->error() == QLockFile::LockFailedError && lock->getLockInfo(&pid, &host, &program))
        *holder = QStringLiteral("process %1 (%2) on %3").arg(pid).arg(program, host);
      else
        *holder = toQ(projectFolder / kProjectLockFileName);
    }
    return false;
  }
  lock_ = std::move(lock);
  folder_ = projectFolder;
  return true;
}

}  // namespace quillon::gui
