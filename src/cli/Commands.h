#pragma once

#include <functional>

#include <CLI/CLI.hpp>

namespace quillon::cli {

// Exit codes of every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitCheckFailed = 1;
inline constexpr int kExitBadInput = 2;

// Each subcommand registers itself on the application and sets `run` to its action when it
// is the one chosen on the command line.
using CommandAction = std::function<int()>;

void addMessagesCommand(CLI::App& app, CommandAction& run);
void addBuildImagesCommand(CLI::App& app, CommandAction& run);
void addDumpImageCommand(CLI::App& app, CommandAction& run);
void addUpdateFileCommand(CLI::App& app, CommandAction& run);
void addGsdmlCommand(CLI::App& app, CommandAction& run);
void addGsdmlNameCommand(CLI::App& app, CommandAction& run);
void addEsiCommand(CLI::App& app, CommandAction& run);
void addAddSlaveCommand(CLI::App& app, CommandAction& run);
void addResaveCommand(CLI::App& app, CommandAction& run);
void addCheckCommand(CLI::App& app, CommandAction& run);
void addCatalogueCommand(CLI::App& app, CommandAction& run);
void addPlaceCommand(CLI::App& app, CommandAction& run);
void addMapCommand(CLI::App& app, CommandAction& run);
void addIoListCommand(CLI::App& app, CommandAction& run);

}  // namespace quillon::cli
