#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace quillon::test {

// The demo project of the repository, a complete small line.
inline const std::filesystem::path kDemo =
    std::filesystem::path(QUILLON_FIXTURES_DIR) / ".." / ".." / "examples" / "DemoLine";

struct CliResult {
  int exitCode = -1;
  std::string out;  // standard output; standard error goes to the test's log
};

// Runs quillon-cli with `arguments` (already quoted for the shell).
inline CliResult runCli(const std::string& arguments) {
  CliResult result;
  const std::string command = std::string("'") + QUILLON_CLI_PATH + "' " + arguments;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    result.out.append(buffer, n);
  const int status = ::pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

inline std::string quoted(const std::string& text) {
  return "'" + text + "'";
}

}  // namespace quillon::test
