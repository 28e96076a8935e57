// quillon-cli: the configurator's operations without windows, for pipelines and tests.
// Exit codes: 0 success, 1 a check failed, 2 bad input (with a one-line message).
#include <iostream>

#include "cli/Commands.h"
#include "cli/GuardedRun.h"

namespace {

int runCommandLine(int argc, char** argv) {
  CLI::App app("Quillon SWX9T40 configurator, command line", "quillon-cli");
  app.require_subcommand(1);
  quillon::cli::CommandAction run;
  quillon::cli::addMessagesCommand(app, run);
  quillon::cli::addBuildImagesCommand(app, run);
  quillon::cli::addDumpImageCommand(app, run);
  quillon::cli::addUpdateFileCommand(app, run);
  quillon::cli::addGsdmlCommand(app, run);
  quillon::cli::addGsdmlNameCommand(app, run);
  quillon::cli::addEsiCommand(app, run);
  quillon::cli::addAddSlaveCommand(app, run);
  quillon::cli::addResaveCommand(app, run);
  quillon::cli::addCheckCommand(app, run);
  quillon::cli::addCatalogueCommand(app, run);
  quillon::cli::addPlaceCommand(app, run);
  quillon::cli::addMapCommand(app, run);
  quillon::cli::addIoListCommand(app, run);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return quillon::cli::kExitBadInput;
  }
  return quillon::cli::runGuarded(run);
}

}  // namespace

int main(int argc, char** argv) {
  // Setting up the commands and parsing the arguments are guarded as well as the command.
  return quillon::cli::runGuarded([&] { return runCommandLine(argc, argv); });
}
