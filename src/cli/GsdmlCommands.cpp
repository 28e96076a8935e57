// quillon-cli gsdml and gsdml-name: the GSDML file of a project as Step 4 writes it, and the
// name Step 4 gives it, without dialogs.
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/Commands.h"
#include "core/profinet/GsdmlDocument.h"
#include "core/profinet/GsdmlFileName.h"
#include "core/shell/Clock.h"
#include "core/shell/MessageList.h"
#include "core/shell/ProjectFiles.h"

namespace quillon::cli {
namespace {

using json = nlohmann::ordered_json;

// Index into MessageList for the text shown when the user part is refused; it is not an exit code.
constexpr int kMsgUserPartNotAllowed = 4809;

// "YYYY-MM-DD" as a calendar date; nothing for any other text or an impossible date.
std::optional<LocalDate> parseDate(const std::string& text) {
  // The layout is checked first: exactly ten characters with '-' at positions 4 and 7. A
  // nine-character text with a one-digit month fails here, before any digit is read.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  // The eight other positions must be ASCII digits, so std::stoi below never sees a sign, space or
  // letter and cannot throw.
  for (const std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  }
  const LocalDate date{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)),
                       std::stoi(text.substr(8, 2))};
  // std::chrono validates the whole date. A month of 13, day 31 of a 30-day month, or day 29 of
  // February in a non-leap year makes ok() false, so the text is refused although its layout
  // passed.
  const std::chrono::year_month_day ymd{std::chrono::year(date.year),
                                        std::chrono::month(static_cast<unsigned>(date.month)),
                                        std::chrono::day(static_cast<unsigned>(date.day))};
  if (!ymd.ok()) return std::nullopt;
  return date;
}

}  // namespace

void addGsdmlCommand(CLI::App& app, CommandAction& run) {
  struct Options {
    std::string project;
    std::string output;
    bool json = false;
  };
  // Shared so that the run lambda, which outlives this function, still reaches the values CLI11
  // writes into these fields while parsing.
  auto options = std::make_shared<Options>();
  CLI::App* cmd = app.add_subcommand(
      "gsdml", "Write the GSDML file for the project's ParGen.xml to OUT_FILE (replacing it)");
  cmd->add_option("PROJECT_DIR", options->project, "Project folder")->required();
  cmd->add_option("OUT_FILE", options->output, "The GSDML file to write")->required();
  cmd->add_flag("--json", options->json, "Print the values written as JSON");
  // The callback only stores the action in `run`, which is captured by reference and must outlive
  // parsing. Nothing touches the disk until the caller invokes `run`.
  cmd->callback([options, &run] {
    run = [options]() -> int {
      std::error_code ec;
      // The error_code overload turns a missing or unreadable path into "not a folder" instead of
      // throwing.
      if (!std::filesystem::is_directory(options->project, ec)) {
        std::cerr << "gsdml: not a folder: " << options->project << "\n";
        return kExitBadInput;
      }
      const ProjectFiles files = Set_Files(options->project);
      // The printed lengths and station name come from this read of ParGen.xml, not from the
      // written GSDML file.
      const GsdmlParameters values = Load_Profinet_Param(files.ParGen);
      std::string error;
      // On failure nothing goes to standard output; only the error text and kExitBadInput.
      if (!Write_GSDML_File(options->output, files.ParGen, &error)) {
        std::cerr << "gsdml: cannot write " << options->output << ": " << error << "\n";
        return kExitBadInput;
      }
      if (options->json) {
        // ordered_json keeps the insertion order, so the keys always appear as file, input_length,
        // output_length, station_name.
        std::cout << json{{"file", options->output},
                          {"input_length", values.inputLength},
                          {"output_length", values.outputLength},
                          {"station_name", values.stationName}}
                         .dump(2)
                  << "\n";
      } else {
        std::cout << "input length: " << values.inputLength << "\n"
                  << "output length: " << values.outputLength << "\n"
                  << "station name: " << values.stationName << "\n";
      }
      return kExitOk;
    };
  });
}

void addGsdmlNameCommand(CLI::App& app, CommandAction& run) {
  struct Options {
    std::string userPart;
    std::string date;
    bool json = false;
  };
  auto options = std::make_shared<Options>();
  CLI::App* cmd = app.add_subcommand("gsdml-name", "Print the name Step 4 gives the GSDML file");
  cmd->add_option("--user-part", options->userPart, "The part the user types (default: none)");
  cmd->add_option("--date", options->date, "The date in the name, YYYY-MM-DD (default: today)");
  cmd->add_flag("--json", options->json, "Print JSON");
  cmd->callback([options, &run] {
    run = [options]() -> int {
      // Today is the default. An empty --date is treated exactly like an absent one.
      LocalDate date = SystemClock().today();
      if (!options->date.empty()) {
        const auto parsed = parseDate(options->date);
        if (!parsed) {
          std::cerr << "gsdml-name: --date is not a date YYYY-MM-DD: " << options->date << "\n";
          return kExitBadInput;
        }
        date = *parsed;
      }
      // Checked after the date, so a bad --date is reported first even when the user part is also
      // refused.
      if (!isAllowedGsdmlUserPart(options->userPart)) {
        std::cerr << "gsdml-name: " << MessageList()[kMsgUserPartNotAllowed] << "\n";
        return kExitBadInput;
      }
      const std::string name = gsdmlFileName(options->userPart, gsdmlLastPart(date));
      if (options->json) {
        std::cout << json{{"name", name}}.dump(2) << "\n";
      } else {
        std::cout << name << "\n";
      }
      return kExitOk;
    };
  });
}

}  // namespace quillon::cli
