#include "core/files/ReplaceTogether.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "core/files/AtomicFile.h"

namespace quillon {
namespace {

// A name beside `path` that no other writer uses: the process and a running number.
std::filesystem::path besidePath(const std::filesystem::path& path, const char* kind) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path beside = path;
  beside += std::string(kind) + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  return beside;
}

// Writes `bytes` to the new file `file` and flushes it; false with the reason in `error`.
bool writeNewFile(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  bool ok = true;
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  if (!ok) error = std::strerror(errno);
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = std::strerror(errno);
  }
  return ok;
}

// One file on its way: its temporary file and, once the old file is kept aside, the backup.
struct Pending {
  std::filesystem::path target, temporary;
  std::optional<std::filesystem::path> backup;  // the old file, while the rename may be undone
  bool hadOld = false;
  bool renamed = false;
};

// Keeps the old file of `p` under a second name (a hard link; a copy where links fail), so
// that its rename can be undone. False when an old regular file cannot be kept.
bool keepOld(Pending& p) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::symlink_status(p.target, ec);
  if (ec || !std::filesystem::exists(status)) return true;  // nothing to keep
  p.hadOld = true;
  if (!std::filesystem::is_regular_file(status)) return true;  // its rename will fail
  const std::filesystem::path backup = besidePath(p.target, ".old");
  std::filesystem::create_hard_link(p.target, backup, ec);
  if (ec) {
    std::string bytes, ignored;
    if (!readWholeFile(p.target, bytes) || !writeNewFile(backup, bytes, ignored)) {
      std::filesystem::remove(backup, ec);
      return false;
    }
  }
  p.backup = backup;
  return true;
}

// Removes the temporary files of `target` that a writer which no longer runs left behind
// (killed between writing and renaming): "<name>.tmp<pid>_<n>".
void removeLeftovers(const std::filesystem::path& target) {
  const std::string prefix = target.filename().string() + ".tmp";
  std::vector<std::filesystem::path> stale;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(target.parent_path(), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::size_t underscore = name.find('_', prefix.size());
    if (underscore == std::string::npos || underscore == prefix.size()) continue;
    const std::string digits = name.substr(prefix.size(), underscore - prefix.size());
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto pid = static_cast<pid_t>(std::stol(digits));
    if (pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH)
      stale.push_back(it->path());
  }
  for (const std::filesystem::path& file : stale)
    std::filesystem::remove(file, ec);
}

}  // namespace

bool replaceFilesTogether(const std::vector<FileToWrite>& files, std::string* error) {
  std::vector<Pending> pending;
  pending.reserve(files.size());
  std::string reason;
  std::filesystem::path failed;
  bool ok = true;
  for (const FileToWrite& file : files)
    removeLeftovers(file.path);
  for (const FileToWrite& file : files) {
    Pending p{file.path, besidePath(file.path, ".tmp"), std::nullopt, false, false};
    if (!writeNewFile(p.temporary, file.bytes, reason)) {
      std::error_code ec;
      std::filesystem::remove(p.temporary, ec);
      failed = file.path;
      ok = false;
      break;
    }
    pending.push_back(std::move(p));
  }
  for (std::size_t i = 0; ok && i < pending.size(); ++i) {
    Pending& p = pending[i];
    if (!keepOld(p)) {
      reason = "its old file cannot be kept until the set is complete";
      failed = p.target;
      ok = false;
      break;
    }
    std::error_code ec;
    std::filesystem::rename(p.temporary, p.target, ec);
    if (ec) {
      reason = ec.message();
      failed = p.target;
      ok = false;
      break;
    }
    p.renamed = true;
  }
  for (Pending& p : pending) {
    std::error_code ec;
    bool keepBackup = false;
    if (!ok && p.renamed) {
      // Undo: the old file returns, or the new one goes when there was none. Should the old
      // file fail to return, its backup stays rather than being lost.
      if (p.backup) {
        std::filesystem::rename(*p.backup, p.target, ec);
        keepBackup = static_cast<bool>(ec);
      } else if (!p.hadOld) {
        std::filesystem::remove(p.target, ec);
      }
    }
    if (!p.renamed) std::filesystem::remove(p.temporary, ec);
    if (p.backup && !keepBackup) std::filesystem::remove(*p.backup, ec);
  }
  if (!ok && error) *error = failed.string() + ": " + reason;
  return ok;
}

}  // namespace quillon
