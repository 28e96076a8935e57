// quillon-cli update-file: the operations file the gateway's updater reads, as the update
// dialog writes it once the gateway has answered, but without probing the network, so that a
// pipeline can run the updater itself.
#include <array>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

#include "cli/Commands.h"
#include "core/shell/IpAddress.h"
#include "core/update/EchoProbe.h"
#include "core/update/OperationsFile.h"

namespace quillon::cli {
namespace {

namespace fs = std::filesystem;

// The folder of this executable, where the updater looks for its operations file.
fs::path programFolder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) return self.parent_path();
  return fs::current_path(ec);
}

// `path` absolute and without "." or ".." parts or a trailing separator, as the updater,
// started from another folder, must find it.
fs::path absoluteFolder(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec).lexically_normal();
  if (!absolute.has_filename() && absolute.has_parent_path() && absolute != absolute.root_path()) {
    absolute = absolute.parent_path();
  }
  return absolute;
}

}  // namespace

void addUpdateFileCommand(CLI::App& app, CommandAction& run) {
  struct Options {
    std::string projectDir;
    std::string ip;
    int choice = kUpdateFirmwareAndConfiguration;
    bool noReadBack = false;
    std::string output;
  };
  auto options = std::make_shared<Options>();
  CLI::App* cmd = app.add_subcommand(
      "update-file",
      "Write the updater's operations file Ethernet_Update.xml for a project, without probing "
      "the gateway");
  cmd->add_option("PROJECT_DIR", options->projectDir,
                  "Project folder (holds bin/bank1.bin and bin/bank2.bin)")
      ->required();
  cmd->add_option("--ip", options->ip, "The gateway's IPv4 address, A.B.C.D")->required();
  cmd->add_option("--choice", options->choice,
                  "0 firmware + configuration (default), 1 firmware, 2 configuration")
      ->check(CLI::Range(0, 2));
  cmd->add_flag("--no-read-back", options->noReadBack,
                "Do not let the updater read the memory back");
  cmd->add_option("--output", options->output,
                  "Write here instead of Ethernet_Update.xml beside quillon-cli");
  cmd->callback([options, &run] {
    run = [options]() -> int {
      std::array<std::string, 4> parts;
      if (!Split_IP_Address(options->ip, parts)) {
        std::cerr << "update-file: not an IPv4 address: " << options->ip << "\n";
        return kExitBadInput;
      }
      std::error_code ec;
      if (!fs::is_directory(options->projectDir, ec)) {
        std::cerr << "update-file: not a folder: " << options->projectDir << "\n";
        return kExitBadInput;
      }
      const fs::path exeDir = programFolder();
      UpdateOperations operations;
      // The address as the dialog's four boxes would hold it.
      operations.ipAddress = joinAddressParts(parts);
      operations.choice = options->choice;
      operations.readBack = !options->noReadBack;
      operations.masterDir = exeDir / "MASTER";
      operations.projectPath = absoluteFolder(options->projectDir);
      const fs::path file =
          options->output.empty() ? exeDir / kOperationsFileName : fs::path(options->output);
      std::string error;
      if (!Compile_XML_Parameter_New_Boot(file, operations, &error)) {
        std::cerr << "update-file: cannot write " << file.string() << ": " << error << "\n";
        return kExitBadInput;
      }
      std::cout << file.string() << "\n";
      return kExitOk;
    };
  });
}

}  // namespace quillon::cli
