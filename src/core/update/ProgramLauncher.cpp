/*
 * Starts external programs with posix_spawn and waits for them by polling. splitParameters turns
 * the parameter text into argv, and launch spawns the program and wraps its pid in
 * PosixRunningProgram. hasEnded reaps the child without blocking, and stop kills it and reaps it.
 * Start_Program polls the running program every 10 ms until it ends or the limit passes.
 */
#include "core/update/ProgramLauncher.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace quillon {
namespace {

class PosixRunningProgram final : public RunningProgram {
 public:
  explicit PosixRunningProgram(pid_t pid) : pid_(pid) {}
  bool hasEnded() override {
    // The cached end keeps waitpid from being asked again about a pid that has already been
    // reaped.
    if (ended_) return true;
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    // A result of 0 means the program is still running; any error other than EINTR, for example
    // ECHILD, is taken as ended.
    if (r == pid_ || (r < 0 && errno != EINTR)) ended_ = true;
    return ended_;
  }
  void stop() override {
    if (ended_) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    ended_ = true;
  }

 private:
  pid_t pid_;
  bool ended_ = false;
};

}  // namespace

std::vector<std::string> splitParameters(const std::string& parameters) {
  std::vector<std::string> args;
  std::string current;
  // hasArg lets a quoted empty text count as an argument: a "b c" "" gives a, b c and an empty
  // argument.
  bool inQuotes = false, hasArg = false;
  for (char c : parameters) {
    if (c == '"') {
      // The quotes themselves are dropped; an unclosed quote runs to the end of the text.
      inQuotes = !inQuotes;
      hasArg = true;
    } else if ((c == ' ' || c == '\t') && !inQuotes) {
      if (hasArg) args.push_back(current);
      current.clear();
      hasArg = false;
    } else {
      current += c;
      hasArg = true;
    }
  }
  if (hasArg) args.push_back(current);
  return args;
}

std::unique_ptr<RunningProgram> PosixProgramLauncher::launch(const std::filesystem::path& program,
                                                             const std::string& parameters,
                                                             bool /*hidden*/) {
  // A program that cannot be executed returns null before anything is spawned.
  if (::access(program.c_str(), X_OK) != 0) return nullptr;
  std::vector<std::string> args = splitParameters(parameters);
  args.insert(args.begin(), program.string());
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    return nullptr;
  }
  return std::make_unique<PosixRunningProgram>(pid);
}

StartProgramOutcome Start_Program(ProgramLauncher& launcher, const std::filesystem::path& program,
                                  const std::string& parameters, bool hidden,
                                  std::chrono::milliseconds limit,
                                  const std::function<void()>& whileWaiting) {
  // The limit counts from after the launch, on steady_clock rather than a TickClock.
  std::unique_ptr<RunningProgram> running = launcher.launch(program, parameters, hidden);
  if (!running) return StartProgramOutcome::NotStarted;
  const auto start = std::chrono::steady_clock::now();
  while (!running->hasEnded()) {
    // The limit is checked before each sleep, so a program that ends within the limit is never
    // stopped.
    if (std::chrono::steady_clock::now() - start >= limit) {
      running->stop();
      return StartProgramOutcome::TimedOut;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (whileWaiting) whileWaiting();
  }
  return StartProgramOutcome::Ended;
}

}  // namespace quillon
