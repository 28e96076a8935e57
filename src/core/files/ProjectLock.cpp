#include "core/files/ProjectLock.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include <climits>

namespace quillon {
namespace {

std::string hostName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

// The file name of the executable of process `pid`; empty when it cannot be told.
std::string programNameOf(long pid) {
  char target[PATH_MAX + 1] = {};
  const std::string link = "/proc/" + std::to_string(pid) + "/exe";
  const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
  if (n <= 0) return {};
  return std::filesystem::path(std::string(target, static_cast<std::size_t>(n))).filename();
}

// An advisory lock on the open lock file (both kinds, as the window layer's lock file takes
// them); false when another process holds one.
bool lockOpenFile(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return false;
  struct flock range = {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  return ::fcntl(fd, F_SETLK, &range) == 0;
}

struct LockInfo {
  long pid = 0;
  std::string program, host;
};

std::optional<LockInfo> readInfo(int fd) {
  std::string text;
  char buffer[512];
  ssize_t n = 0;
  while ((n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(text.size()))) > 0 &&
         text.size() < 4096)
    text.append(buffer, static_cast<std::size_t>(n));
  std::string lines[3];
  std::size_t start = 0;
  for (std::string& line : lines) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) break;
    line = text.substr(start, end - start);
    start = end + 1;
  }
  LockInfo info;
  char* end = nullptr;
  errno = 0;
  info.pid = std::strtol(lines[0].c_str(), &end, 10);
  if (lines[0].empty() || *end != '\0' || errno != 0 || info.pid <= 0) return std::nullopt;
  info.program = lines[1];
  info.host = lines[2];
  return info;
}

// True when the process that wrote `info` no longer runs: same host (or none named), and
// either no such process or one running another program (its id was reused).
bool isStale(const LockInfo& info) {
  if (!info.host.empty() && info.host != hostName()) return false;
  if (::kill(static_cast<pid_t>(info.pid), 0) != 0 && errno == ESRCH) return true;
  const std::string running = programNameOf(info.pid);
  return !running.empty() && !info.program.empty() && running != info.program;
}

std::string describe(const LockInfo& info) {
  std::string text = "process " + std::to_string(info.pid);
  if (!info.program.empty()) text += " (" + info.program + ")";
  if (!info.host.empty()) text += " on " + info.host;
  return text;
}

}  // namespace

std::string lockProgramName() {
  return programNameOf(static_cast<long>(::getpid()));
}

ProjectLock ProjectLock::acquire(const std::filesystem::path& projectFolder) {
  ProjectLock lock;
  lock.file_ = projectFolder / kProjectLockFileName;
  const std::string path = lock.file_.string();
  // Two rounds: the second one after a stale lock file was removed.
  for (int round = 0; round < 2; ++round) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      lockOpenFile(fd);
      const std::string text =
          std::to_string(::getpid()) + "\n" + lockProgramName() + "\n" + hostName() + "\n";
      if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        lock.detail_ = "cannot write " + path + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(path.c_str());
        return lock;
      }
      lock.fd_ = fd;
      lock.status_ = Status::Held;
      lock.detail_.clear();
      return lock;
    }
    if (errno != EEXIST) {
      lock.detail_ = "cannot create " + path + ": " + std::strerror(errno);
      return lock;
    }
    const int existing = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (existing < 0) continue;  // removed meanwhile: try again
    const std::optional<LockInfo> info = readInfo(existing);
    // A holder that is still alive keeps its advisory lock on the file.
    const bool lockedByOther = !lockOpenFile(existing);
    if (info && !lockedByOther && isStale(*info)) {
      // Remove it only while it is still the file found (not one a new holder just made).
      struct stat opened = {}, named = {};
      if (::fstat(existing, &opened) == 0 && ::stat(path.c_str(), &named) == 0 &&
          opened.st_ino == named.st_ino && opened.st_dev == named.st_dev)
        ::unlink(path.c_str());
      ::close(existing);
      continue;
    }
    ::close(existing);
    lock.status_ = Status::InUse;
    lock.detail_ = info ? describe(*info) : "a process that is writing " + path;
    return lock;
  }
  lock.status_ = Status::InUse;
  lock.detail_ = "another process that took " + path + " meanwhile";
  return lock;
}

ProjectLock::ProjectLock(ProjectLock&& other) noexcept
    : status_(other.status_),
      file_(std::move(other.file_)),
      detail_(std::move(other.detail_)),
      fd_(std::exchange(other.fd_, -1)) {
  other.status_ = Status::Failed;
}

ProjectLock& ProjectLock::operator=(ProjectLock&& other) noexcept {
  if (this != &other) {
    release();
    status_ = std::exchange(other.status_, Status::Failed);
    file_ = std::move(other.file_);
    detail_ = std::move(other.detail_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

ProjectLock::~ProjectLock() {
  release();
}

void ProjectLock::release() {
  if (status_ != Status::Held) return;
  ::unlink(file_.c_str());
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  status_ = Status::Failed;
  detail_ = "released";
}

}  // namespace quillon
