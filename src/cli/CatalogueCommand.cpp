// quillon-cli catalogue: the device catalogue without the window. "index" brings the catalogue
// database up to date with the ESI files under folders; "search" lists the devices that match
// a text, best matches first.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/Commands.h"
#include "core/catalogue/Catalogue.h"

namespace quillon::cli {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// The catalogue the configurator uses: beside the program's executables.
fs::path defaultDatabase() {
  // The error_code overloads keep a failure from throwing; when /proc/self/exe cannot be read, the
  // working directory is used instead, so the file is then looked for wherever the command was
  // run.
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  const fs::path folder = ec ? fs::current_path(ec) : self.parent_path();
  return folder / kCatalogueFileName;
}

// Filled in by the command-line parser and read later by the action; folders belong to index,
// text, json and limit to search, and db to both.
struct CatalogueOptions {
  std::string db;
  std::vector<std::string> folders;
  std::string text;
  bool json = false;
  int limit = 50;
};

bool openCatalogue(Catalogue& catalogue, const CatalogueOptions& o) {
  // An empty --db means the default file beside the executables.
  const fs::path file = o.db.empty() ? defaultDatabase() : fs::path(o.db);
  if (catalogue.open(file)) return true;
  std::cerr << "error: the catalogue " << file.string() << " cannot be used: " << catalogue.error()
            << "\n";
  return false;
}

int runIndex(const CatalogueOptions& o) {
  Catalogue catalogue;
  if (!openCatalogue(catalogue, o)) return kExitBadInput;
  std::vector<fs::path> folders(o.folders.begin(), o.folders.end());
  const CatalogueRefreshReport report = catalogue.refresh(folders);
  // Only a refresh-wide error fails the command; unreadable folders and files that fail to decode
  // are listed, but the exit code stays kExitOk.
  if (!report.error.empty()) {
    std::cerr << "error: " << report.error << "\n";
    return kExitBadInput;
  }
  for (const auto& problem : report.folderProblems)
    std::cout << "folder not read: " << problem.file << ": " << problem.reason << "\n";
  std::cout << "files read: " << report.filesRead << "\n"
            << "files unchanged: " << report.filesUnchanged << "\n"
            << "files removed: " << report.filesRemoved << "\n"
            << "devices: " << report.devices << "\n"
            << "files failed: " << report.failures.size() << "\n";
  for (const auto& failure : report.failures)
    std::cout << "failed: " << failure.file << ": " << failure.reason << "\n";
  return kExitOk;
}

int runSearch(const CatalogueOptions& o) {
  // Checked before the database is opened, so --limit 0 exits with kExitBadInput without touching
  // the file.
  if (o.limit < 1) {
    std::cerr << "error: --limit must be at least 1\n";
    return kExitBadInput;
  }
  Catalogue catalogue;
  if (!openCatalogue(catalogue, o)) return kExitBadInput;
  const std::vector<CatalogueEntry> found = catalogue.search(o.text, o.limit);
  if (o.json) {
    json list = json::array();
    for (const CatalogueEntry& e : found) {
      list.push_back({{"file", e.file},
                      {"device", e.device.position},
                      {"vendor", e.device.vendorName},
                      {"type", e.device.type},
                      {"name", e.device.name},
                      {"product_code", e.device.productCode},
                      {"revision", e.device.revision}});
    }
    // Indent of 2, non-ASCII text left as it is, and invalid UTF-8 in a device text replaced
    // instead of making dump throw.
    std::cout << list.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
    return kExitOk;
  }
  for (const CatalogueEntry& e : found) {
    std::cout << e.device.type << "  " << e.device.productCode << "  " << e.device.revision << "  "
              << e.device.name << "  (" << e.device.vendorName << ")  " << e.file << " #"
              << e.device.position << "\n";
  }
  return kExitOk;
}

}  // namespace

void addCatalogueCommand(CLI::App& app, CommandAction& run) {
  // Shared so the callbacks and the stored action keep the options alive after this function
  // returns; the parser writes into it while parsing.
  auto options = std::make_shared<CatalogueOptions>();
  CLI::App* cmd = app.add_subcommand("catalogue", "The device catalogue of ESI files");
  cmd->add_option("--db", options->db, "Catalogue database file (default: beside the program)");
  // Exactly one of index or search must follow catalogue.
  cmd->require_subcommand(1);

  CLI::App* index = cmd->add_subcommand("index", "Index the ESI files under the folders");
  // Lets an option the subcommand does not know, such as --db written after index, fall through to
  // catalogue.
  index->fallthrough();
  index->add_option("folders", options->folders, "Folders searched recursively")->required();
  // The callback runs after parsing and only stores the action in run; run is captured by
  // reference, so the caller's variable must outlive parsing, and the caller is the one that
  // invokes it.
  index->callback([&run, options] { run = [options] { return runIndex(*options); }; });

  CLI::App* search = cmd->add_subcommand("search", "Devices that match a text");
  search->fallthrough();
  search->add_option("text", options->text, "Order name, name words, product code or vendor")
      ->required();
  search->add_flag("--json", options->json, "Print a JSON list");
  search->add_option("--limit", options->limit, "At most this many devices (default 50)");
  search->callback([&run, options] { run = [options] { return runSearch(*options); }; });
}

}  // namespace quillon::cli
