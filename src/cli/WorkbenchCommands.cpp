// quillon-cli place, map and io-list: the exchange-array workbench of the EtherCAT master
// editor without windows. `place` gives the data of the slave line their places, `map` tells
// what is wrong with the placement, `io-list` hands it to the PLC side.
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/Commands.h"
#include "cli/ProjectFolder.h"
#include "cli/ProjectLocking.h"
#include "core/esi/EsiCache.h"
#include "core/ethercat/ConfigurationCheck.h"
#include "core/ethercat/ConfigurationDocument.h"
#include "core/ethercat/ExchangeArray.h"
#include "core/ethercat/ExchangeFindings.h"
#include "core/ethercat/ExchangePlacement.h"
#include "core/ethercat/IoList.h"
#include "core/files/AtomicFile.h"
#include "core/shell/MessageList.h"
#include "core/shell/ProjectFiles.h"

namespace quillon::cli {
namespace {

using json = nlohmann::ordered_json;

// The project's slave line (readProjectLine). Slaves whose ESI file is missing are named on
// standard error: their data cannot be seen in the exchange array.
std::optional<std::vector<TESI_File>> loadLine(const ProjectFiles& files, EsiCache& cache) {
  std::optional<ConfigurationRead> read = readProjectLine(files, cache);
  if (!read) return std::nullopt;
  // Slaves are numbered from 1 in messages, matching the --slave option; each unresolved slave is
  // only reported, not removed.
  for (std::size_t s = 0; s < read->DevList.size(); ++s) {
    if (read->DevList[s].Unresolved())
      std::cerr << "slave " << (s + 1) << ": ESI file missing: " << read->DevList[s].ESIFileName
                << " (its data are not in the exchange array)\n";
  }
  // Only the slave list is moved out; the rest of the read result is discarded.
  return std::move(read->DevList);
}

// Slave and row are 0-based inside the model and 1-based in JSON. Byte and bit are null for an
// unplaced datum, and bit_length is null when the length is not valid, so every datum has the same
// keys.
json datumJson(const ExchangeDatum& datum) {
  json out;
  out["slave"] = datum.slave + 1;
  out["grid"] = gridName(datum.grid);
  out["row"] = datum.row + 1;
  out["direction"] = directionName(datum.direction);
  if (datum.placed) {
    out["byte"] = datum.byte;
    out["bit"] = datum.bit;
  } else {
    out["byte"] = nullptr;
    out["bit"] = nullptr;
  }
  if (datum.lengthValid)
    out["bit_length"] = datum.bitLength;
  else
    out["bit_length"] = nullptr;
  return out;
}

json mapJson(const ExchangeModel& model) {
  json data = json::array();
  for (const ExchangeDatum& datum : model.data)
    data.push_back(datumJson(datum));
  json conflicts = json::array();
  // Conflicts and pastEnd hold indices into model.data, so each member is printed with its full
  // datum.
  for (const ExchangeConflict& conflict : model.conflicts) {
    json members = json::array();
    for (std::size_t d : conflict.data)
      members.push_back(datumJson(model.data[d]));
    conflicts.push_back({{"byte", conflict.byte}, {"bit", conflict.bit}, {"data", members}});
  }
  json pastEnd = json::array();
  for (std::size_t d : model.pastEnd)
    pastEnd.push_back(datumJson(model.data[d]));
  json duplicates = json::array();
  for (const DuplicateNodeAddress& duplicate : model.duplicateNodeAddresses) {
    json rows = json::array();
    // Slave positions are shifted to 1-based, as in datumJson.
    for (int slave : duplicate.slaves)
      rows.push_back(slave + 1);
    duplicates.push_back({{"node_address", duplicate.address}, {"slaves", rows}});
  }
  return json{{"data", data},
              {"conflicts", conflicts},
              {"past_end", pastEnd},
              {"duplicate_node_addresses", duplicates}};
}

void printMap(const ExchangeModel& model) {
  const MessageList messages;
  const ExchangeSummary summary = model.summary();
  std::size_t placed = 0;
  // Counts the data that have a place; "data" counts all of them.
  for (const ExchangeDatum& datum : model.data)
    placed += datum.placed ? 1 : 0;
  std::cout << "data: " << model.data.size() << " (placed " << placed << ")\n"
            << "bytes written: " << summary.writerBytes << ", read: " << summary.readerBytes
            << ", free: " << summary.freeBytes << "\n"
            << "conflicts: " << model.conflicts.size() << "\n"
            << "past the end: " << model.pastEnd.size() << "\n"
            << "duplicate node addresses: " << model.duplicateNodeAddresses.size() << "\n";
  for (std::size_t d : model.pastEnd)
    std::cout << "past the end: " << datumLabel(model.data[d], messages) << "\n";
  for (const std::string& line : warningLines(model, messages))
    std::cout << line << "\n";
}

// bytesText(4, 10, 13) gives "4 bytes (10 to 13)". A count of 0 gives "0 bytes" and ignores first
// and last.
std::string bytesText(int count, int first, int last) {
  std::string text = std::to_string(count) + " bytes";
  if (count > 0) text += " (" + std::to_string(first) + " to " + std::to_string(last) + ")";
  return text;
}

struct PlaceOptions {
  std::string project;
  bool all = false;
  int slave = 0;  // 1-based row; 0 = every enabled slave
  // Unset means the placement chooses the first byte itself.
  std::optional<int> inputsFrom;
  std::optional<int> outputsFrom;
};

int place(const PlaceOptions& options) {
  if (!isProjectFolder(options.project)) return kExitBadInput;
  // Arguments are checked before the lock is taken or any file is read. A first byte must lie in
  // 0..kExchangeArrayBytes-1.
  for (const std::optional<int>& byte : {options.inputsFrom, options.outputsFrom}) {
    if (byte && (*byte < 0 || *byte >= kExchangeArrayBytes)) {
      std::cerr << "a first byte must lie between 0 and " << (kExchangeArrayBytes - 1) << "\n";
      return kExitBadInput;
    }
  }
  const ProjectFiles files = Set_Files(options.project);
  EsiCache cache;
  ProjectLock lock;
  // The lock is taken before reading, so the line cannot be changed by another writer between this
  // read and the save below.
  if (!lockProjectForWriting(options.project, lock)) return kExitBadInput;
  std::optional<std::vector<TESI_File>> line = loadLine(files, cache);
  if (!line) return kExitBadInput;
  std::vector<TESI_File>& DevList = *line;
  // The places taken by an enabled slave whose ESI file is missing cannot be seen, so new
  // places could collide with them.
  if (const std::optional<UnresolvedSlaveFailure> missing = Check_Unresolved(DevList)) {
    std::cout << missing->text(MessageList()) << "\n";
    return kExitCheckFailed;
  }
  // 0 is allowed and means every enabled slave; a number above the count of slaves is refused.
  if (options.slave < 0 || static_cast<std::size_t>(options.slave) > DevList.size()) {
    std::cerr << "no slave " << options.slave << ": the line has " << DevList.size()
              << " slave(s), numbered from 1\n";
    return kExitBadInput;
  }
  PlacementOptions placement;
  // --slave 0 becomes -1 here, and 3 becomes index 2.
  placement.slave = options.slave - 1;
  // Without --all, positions already filled are kept.
  placement.keepFilled = !options.all;
  placement.inputsFrom = options.inputsFrom;
  placement.outputsFrom = options.outputsFrom;
  const PlacementResult result = placeExchangeData(DevList, placement);
  // When the data do not fit, nothing is saved and the message tells how many bytes are missing.
  if (!result.fits) {
    std::cout << formatMessage(MessageList(), kMsgPlacementDoesNotFit, {result.missingBytes})
              << "\n";
    return kExitCheckFailed;
  }
  // The document is written only when something was placed. With 0 placed, the file is left
  // untouched and the summary still prints.
  if (result.placed > 0) {
    std::string error;
    if (!Save_Configuration(files.EtherCAT_Master, DevList, &error)) {
      std::cerr << "cannot write " << files.EtherCAT_Master.string() << ": " << error << "\n";
      return kExitBadInput;
    }
  }
  std::cout << "placed: " << result.placed << "\n"
            << "inputs: "
            << bytesText(result.inputBytes, result.firstInputByte, result.lastInputByte) << "\n"
            << "outputs: "
            << bytesText(result.outputBytes, result.firstOutputByte, result.lastOutputByte) << "\n";
  if (result.skipped > 0)
    std::cout << "not placed (length not a number): " << result.skipped << "\n";
  return kExitOk;
}

int ioList(const std::string& project, const std::string& output, bool asJson) {
  if (!isProjectFolder(project)) return kExitBadInput;
  const ProjectFiles files = Set_Files(project);
  EsiCache cache;
  const std::optional<std::vector<TESI_File>> line = loadLine(files, cache);
  if (!line) return kExitBadInput;
  // Built from the slave list as read; io-list takes no lock because it writes nothing into the
  // project.
  const std::vector<IoListRow> rows = buildIoList(*line);
  std::string text;
  if (asJson) {
    json list = json::array();
    for (const IoListRow& row : rows) {
      json item;
      // Each JSON object uses the column names of ioListColumns() as keys, in column order, with
      // the same values as the CSV row.
      for (std::size_t c = 0; c < kIoListColumns; ++c)
        item[ioListColumns()[c]] = row[c];
      list.push_back(item);
    }
    text = list.dump(2) + "\n";
  } else {
    text = ioListCsv(rows);
  }
  // Without --output the text goes to standard output; otherwise the file is written atomically.
  if (output.empty()) {
    std::cout << text;
    return kExitOk;
  }
  std::string error;
  if (!writeFileAtomically(output, text, &error)) {
    std::cerr << "cannot write " << output << ": " << error << "\n";
    return kExitBadInput;
  }
  return kExitOk;
}

}  // namespace

void addPlaceCommand(CLI::App& app, CommandAction& run) {
  auto options = std::make_shared<PlaceOptions>();
  CLI::App* cmd = app.add_subcommand(
      "place", "Give the data of the slave line places in the exchange array, as Place... does");
  cmd->add_option("PROJECT_DIR", options->project, "Project folder")->required();
  cmd->add_flag("--all", options->all, "Place everything again (default: keep filled positions)");
  cmd->add_option("--slave", options->slave, "Only the slave of this row, from 1");
  cmd->add_option("--inputs-from", options->inputsFrom, "First byte for inputs (default 0)");
  cmd->add_option("--outputs-from", options->outputsFrom,
                  "First byte for outputs (default: after every written datum)");
  cmd->callback([options, &run] { run = [options]() -> int { return place(*options); }; });
}

void addMapCommand(CLI::App& app, CommandAction& run) {
  struct Options {
    std::string project;
    bool json = false;
  };
  auto options = std::make_shared<Options>();
  CLI::App* cmd = app.add_subcommand(
      "map",
      "The data in the exchange array and the findings (conflicts, data past the end, "
      "duplicate node addresses); exit 1 when there is a finding");
  cmd->add_option("PROJECT_DIR", options->project, "Project folder")->required();
  cmd->add_flag("--json", options->json, "Print JSON");
  cmd->callback([options, &run] {
    run = [options]() -> int {
      if (!isProjectFolder(options->project)) return kExitBadInput;
      const ProjectFiles files = Set_Files(options->project);
      EsiCache cache;
      const std::optional<std::vector<TESI_File>> line = loadLine(files, cache);
      if (!line) return kExitBadInput;
      const ExchangeModel model = buildExchangeModel(*line);
      if (options->json)
        std::cout << mapJson(model).dump(2) << "\n";
      else
        printMap(model);
      // Any finding (a conflict, data past the end or a duplicate node address) gives
      // kExitCheckFailed in both output modes.
      return model.hasFindings() ? kExitCheckFailed : kExitOk;
    };
  });
}

void addIoListCommand(CLI::App& app, CommandAction& run) {
  struct Options {
    std::string project;
    std::string output;
    bool json = false;
  };
  auto options = std::make_shared<Options>();
  CLI::App* cmd = app.add_subcommand(
      "io-list", "The I/O list for the PLC: one row per placed datum (CSV, or JSON)");
  cmd->add_option("PROJECT_DIR", options->project, "Project folder")->required();
  cmd->add_option("--output", options->output, "Write to this file instead of standard output");
  cmd->add_flag("--json", options->json, "Rows as JSON objects");
  cmd->callback([options, &run] {
    run = [options]() -> int { return ioList(options->project, options->output, options->json); };
  });
}

}  // namespace quillon::cli
