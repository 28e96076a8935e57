#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quillon {

// A program started by a `ProgramLauncher`, polled until it ends.
class RunningProgram {
 public:
  virtual ~RunningProgram() = default;
  // True once the program has ended.
  virtual bool hasEnded() = 0;
  // Ends a program that runs too long and waits for its end (no process is left behind).
  virtual void stop() {}
};

// Starts external programs (the gateway's updater). Tests put in a fake.
class ProgramLauncher {
 public:
  virtual ~ProgramLauncher() = default;
  // Starts `program` with its command-line `parameters` (blank-separated; double quotes group
  // a parameter holding blanks); `hidden` asks for no visible window. Null when it cannot be
  // started.
  virtual std::unique_ptr<RunningProgram> launch(const std::filesystem::path& program,
                                                 const std::string& parameters, bool hidden) = 0;
};

// The real launcher of this platform: spawns the process and polls it without blocking.
class PosixProgramLauncher final : public ProgramLauncher {
 public:
  std::unique_ptr<RunningProgram> launch(const std::filesystem::path& program,
                                         const std::string& parameters, bool hidden) override;
};

// Splits a parameter text into arguments: blanks separate, double quotes group.
std::vector<std::string> splitParameters(const std::string& parameters);

enum class StartProgramOutcome { NotStarted, Ended, TimedOut };

inline constexpr std::chrono::milliseconds kStartProgramLimit{150000};

// Runs `program` and waits for it: polls every 10 ms until it has ended or `limit` has passed
// (the program is then stopped: killed and reaped). `whileWaiting` runs after every poll; the
// window layer uses it to repaint without taking user input. Callers in the workflow ignore the
// outcome: neither the exit code nor the time-out is shown to the user.
StartProgramOutcome Start_Program(ProgramLauncher& launcher, const std::filesystem::path& program,
                                  const std::string& parameters, bool hidden,
                                  std::chrono::milliseconds limit = kStartProgramLimit,
                                  const std::function<void()>& whileWaiting = {});

}  // namespace quillon
