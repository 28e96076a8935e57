#include "core/files/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quillon {
namespace {

std::filesystem::path temporaryPathFor(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path tmp = path;
  tmp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  return tmp;
}

void setError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// The process id in the name of a temporary file of `path` ("<name>.tmp<pid>_<n>"), or 0
// when `candidate` is not one.
pid_t temporaryOwner(const std::string& name, const std::string& candidate) {
  const std::string prefix = name + ".tmp";
  if (candidate.size() <= prefix.size() || candidate.compare(0, prefix.size(), prefix) != 0)
    return 0;
  std::size_t i = prefix.size();
  pid_t pid = 0;
  std::size_t digits = 0;
  while (i < candidate.size() && candidate[i] >= '0' && candidate[i] <= '9' && digits < 9) {
    pid = pid * 10 + (candidate[i++] - '0');
    ++digits;
  }
  if (digits == 0 || i >= candidate.size() || candidate[i] != '_') return 0;
  if (++i == candidate.size()) return 0;
  for (; i < candidate.size(); ++i) {
    if (candidate[i] < '0' || candidate[i] > '9') return 0;
  }
  return pid;
}

// Removes the temporary files of `path` that a save interrupted before its rename left
// behind: those of processes that no longer run. A save still under way in another process
// keeps its file.
void removeStaleTemporaries(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  std::error_code ec;
  std::filesystem::directory_iterator it(path.parent_path().empty() ? "." : path.parent_path(), ec);
  if (ec) return;
  for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) return;
    const pid_t owner = temporaryOwner(name, it->path().filename().string());
    if (owner <= 0 || owner == ::getpid()) continue;
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;  // still running (or not ours)
    std::error_code ignored;
    std::filesystem::remove(it->path(), ignored);
  }
}

}  // namespace

namespace {

// The temporary file being written: buffered pieces go out with write(2); a failed write
// throws, so that the producer stops at once.
class FileSink final : public ByteSink {
 public:
  explicit FileSink(int fd) : fd_(fd) {}
  void write(std::string_view bytes) override {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
      const ssize_t n = ::write(fd_, data, left);
      if (n < 0) {
        if (errno == EINTR) continue;
        throw std::system_error(errno, std::generic_category());
      }
      data += n;
      left -= static_cast<std::size_t>(n);
    }
  }

 private:
  int fd_;
};

}  // namespace

bool writeStreamedFileAtomically(const std::filesystem::path& path,
                                 const std::function<void(ByteSink&)>& produce,
                                 std::string* error) {
  const std::filesystem::path tmp = temporaryPathFor(path);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    setError(error, std::strerror(errno));
    return false;
  }
  bool ok = true;
  try {
    FileSink sink(fd);
    produce(sink);
  } catch (const std::system_error& e) {
    ok = false;
    setError(error, e.code().message());
  } catch (const std::exception& e) {
    ok = false;
    setError(error, e.what());
  }
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    setError(error, std::strerror(errno));
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    setError(error, std::strerror(errno));
  }
  if (ok) {
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
      ok = false;
      setError(error, ec.message());
    }
  }
  if (!ok) {
    std::error_code ignored;
    std::filesystem::remove(tmp, ignored);
  } else {
    removeStaleTemporaries(path);
  }
  return ok;
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error) {
  return writeStreamedFileAtomically(
      path, [bytes](ByteSink& sink) { sink.write(bytes); }, error);
}

bool readWholeFile(const std::filesystem::path& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return false;
  }
  // One read of the size the file has; a file that grows meanwhile is read on to its end.
  bytes.clear();
  std::size_t size = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
  bool ok = true;
  try {
    bytes.resize(size + 1);
    std::size_t done = 0;
    for (;;) {
      if (done == bytes.size()) bytes.resize(bytes.size() * 2);
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        ok = false;
        break;
      }
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  return ok;
}

}  // namespace quillon
