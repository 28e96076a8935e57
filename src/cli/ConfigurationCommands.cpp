// quillon-cli add-slave, resave and check: the EtherCAT master configuration of a project
// (EtherCAT_Master.xml and the ESI files in ESI_Files) handled as the EtherCAT master editor
// handles it, without windows.
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/ProjectFolder.h"
#include "cli/ProjectLocking.h"
#include "core/esi/EsiCache.h"
#include "core/esi/EsiModel.h"
#include "core/esi/EsiXmlDocument.h"
#include "core/ethercat/ConfigurationCheck.h"
#include "core/ethercat/ConfigurationDocument.h"
#include "core/ethercat/EtherCatEditorOps.h"
#include "core/ethercat/ExchangeArray.h"
#include "core/ethercat/ExchangeFindings.h"
#include "core/files/AtomicFile.h"
#include "core/shell/MessageList.h"
#include "core/shell/ProjectFiles.h"
#include "core/text/IntegerText.h"

namespace quillon::cli {
namespace {

// The project's slave line (readProjectLine), with the number of its unresolved slaves.
std::optional<std::vector<TESI_File>> loadProject(const ProjectFiles& files, EsiCache& cache,
                                                  std::size_t* unresolved = nullptr) {
  std::optional<ConfigurationRead> read = readProjectLine(files, cache);
  if (!read) return std::nullopt;
  if (unresolved) *unresolved = read->unresolvedCount();
  return std::move(read->DevList);
}

bool saveProject(const ProjectFiles& files, const std::vector<TESI_File>& DevList) {
  std::string error;
  if (Save_Configuration(files.EtherCAT_Master, DevList, &error)) return true;
  std::cerr << "cannot write " << files.EtherCAT_Master.string() << ": " << error << "\n";
  return false;
}

// One ESI file of add-slave and the device to add from it.
struct SlaveSource {
  std::filesystem::path file;
  int device = 0;
};

// "FILE" or "FILE@N": an existing file of that very name is a file, whatever it contains;
// otherwise the text after the last '@' is the device. Nothing (said on standard error) when
// N is not an integer or the file does not exist.
std::optional<SlaveSource> slaveSourceOf(const std::string& text, int defaultDevice) {
  std::error_code error;
  if (std::filesystem::is_regular_file(text, error)) return SlaveSource{text, defaultDevice};
  const std::size_t at = text.rfind('@');
  if (at != std::string::npos) {
    const std::optional<std::int32_t> device = parseIntegerText(text.substr(at + 1));
    if (!device) {
      std::cerr << "bad device number in " << text << ": " << text.substr(at + 1) << "\n";
      return std::nullopt;
    }
    const std::filesystem::path file = text.substr(0, at);
    if (std::filesystem::is_regular_file(file, error)) return SlaveSource{file, *device};
  }
  std::cerr << "no ESI file " << text << "\n";
  return std::nullopt;
}

// True when `a` and `b` are both readable and hold the same bytes.
bool sameBytes(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::string x, y;
  return readWholeFile(a, x) && readWholeFile(b, y) && x == y;
}

bool inFolder(const std::filesystem::path& file, const std::filesystem::path& folder) {
  std::error_code error;
  const std::filesystem::path parent =
      file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  return std::filesystem::equivalent(parent, folder, error) && !error;
}

// Everything that could refuse one of `sources` before anything is written: the file decodes
// with a device `device` names, the module files it names are there, and, when a file of the
// same name with other bytes would be replaced (already in ESI_Files, or copied by an earlier
// file of this call) and `sameName` is Cancel, the refusal add-slave gives. Each file is decoded
// once, into `cache`. The exit code when refused.
std::optional<int> checkSources(const std::vector<SlaveSource>& sources,
                                const std::filesystem::path& esiFolder, SameNameChoice sameName,
                                EsiCache& cache) {
  std::map<std::filesystem::path, std::filesystem::path> planned;  // target -> source
  for (const SlaveSource& source : sources) {
    const std::filesystem::path origin =
        source.file.has_parent_path() ? source.file.parent_path() : std::filesystem::path(".");
    const EsiDecoded decoded = cache.get(source.file, origin);
    const std::size_t devices = decoded.tree ? decoded.tree->DeviceCount() : 0;
    if (!decoded.ok || devices == 0) {
      std::cerr << source.file.string() << " is not an ESI file with a device\n";
      EsiXmlDocument xml;
      if (!xml.load(source.file)) std::cerr << source.file.string() << ": " << xml.error() << "\n";
      return kExitBadInput;
    }
    if (source.device < 0 || static_cast<std::size_t>(source.device) >= devices) {
      std::cerr << "device " << source.device << " out of range: " << source.file.string()
                << " describes " << devices << " device(s), numbered from 0\n";
      return kExitBadInput;
    }
    if (inFolder(source.file, esiFolder)) continue;
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> copies{
        {source.file, esiFolder / source.file.filename()}};
    for (const std::string& reference : decoded.tree->InfoRef_SL) {
      const std::optional<std::filesystem::path> from = infoReferencePath(origin, reference);
      const std::optional<std::filesystem::path> to = infoReferencePath(esiFolder, reference);
      std::error_code error;
      if (!from || !to || !std::filesystem::is_regular_file(*from, error)) {
        std::cerr << source.file.string() << ": the referenced file \"" << reference
                  << "\" is missing or not inside " << origin.string() << "\n";
        return kExitBadInput;
      }
      copies.emplace_back(*from, *to);
    }
    if (sameName != SameNameChoice::Cancel) continue;
    for (const auto& [from, to] : copies) {
      const auto earlier = planned.find(to.lexically_normal());
      std::error_code error;
      const bool clash = earlier != planned.end()
                             ? !sameBytes(earlier->second, from)
                             : std::filesystem::exists(to, error) && !sameBytes(to, from);
      if (clash) {
        std::cerr << "ESI_Files already holds a different file named " << to.filename().string()
                  << "; nothing was added: add --replace or --use-existing\n";
        return kExitCheckFailed;
      }
      planned.emplace(to.lexically_normal(), from);
    }
  }
  return std::nullopt;
}

// Adds a slave from each of `sources`, in order, to the project's line: the document is read
// and written once, and nothing is added (or copied) unless every file can be added.
int addSlaves(const std::string& project, const std::vector<std::string>& specs, int device,
              SameNameChoice sameName) {
  if (!isProjectFolder(project)) return kExitBadInput;
  ProjectLock lock;
  if (!lockProjectForWriting(project, lock)) return kExitBadInput;
  std::vector<SlaveSource> sources;
  for (const std::string& spec : specs) {
    std::optional<SlaveSource> source = slaveSourceOf(spec, device);
    if (!source) return kExitBadInput;
    sources.push_back(std::move(*source));
  }
  const ProjectFiles files = Set_Files(project);
  EsiCache cache;
  if (const std::optional<int> refused = checkSources(sources, files.ESI_Files, sameName, cache))
    return *refused;
  std::optional<std::vector<TESI_File>> loaded = loadProject(files, cache);
  if (!loaded) return kExitBadInput;
  std::vector<TESI_File>& DevList = *loaded;
  std::ostringstream report;
  for (const SlaveSource& source : sources) {
    const AddSlaveResult result = Add_EtherCAT_Slave(
        DevList, source.file, files.ESI_Files,
        [&source](const std::vector<TDeviceChoiceRow>&) { return source.device; },
        [sameName](const std::string&, int) { return sameName; }, &cache);
    if (result.sameNameRefused) {
      std::cerr << result.detail << ": add --replace or --use-existing\n";
      return kExitCheckFailed;
    }
    if (!result.added()) {
      const MessageList messages;
      if (result.message != 0) std::cerr << messages[result.message] << "\n";
      std::cerr << result.detail << "\n";
      return kExitBadInput;
    }
    const TESI_File& added = DevList[static_cast<std::size_t>(result.index)];
    report << "added slave " << (result.index + 1) << ": "
           << (added.Device() ? added.Device()->Name : std::string()) << "\n";
  }
  if (!saveProject(files, DevList)) return kExitBadInput;
  std::cout << report.str() << "slaves: " << DevList.size() << "\n";
  return kExitOk;
}

}  // namespace

void addAddSlaveCommand(CLI::App& app, CommandAction& run) {
  struct Options {
    std::string project;
    std::vector<std::string> esiFiles;
    int device = 0;
    bool replace = false;
    bool useExisting = false;
  };
  auto options = std::make_shared<Options>();
  CLI::App* cmd = app.add_subcommand(
      "add-slave",
      "Add a slave from each ESI file, in order, to EtherCAT_Master.xml as the editor's Add "
      "does (no check); the document is read and written once");
  cmd->add_option("PROJECT_DIR", options->project, "Project folder")->required();
  cmd->add_option("ESI_FILE", options->esiFiles,
                  "ESI files, copied into ESI_Files; FILE@N adds device N of FILE")
      ->required();
  cmd->add_option("--device", options->device,
                  "Device of the files without @N, from 0 (default 0)");
  CLI::Option* replace =
      cmd->add_flag("--replace", options->replace,
                    "Replace a different file of the same name in ESI_Files (its slaves are "
                    "decoded from the new one)");
  cmd->add_flag("--use-existing", options->useExisting,
                "Add from the file of the same name already in ESI_Files")
      ->excludes(replace);
  cmd->callback([options, &run] {
    run = [options]() -> int {
      const SameNameChoice sameName = options->replace       ? SameNameChoice::Replace
                                      : options->useExisting ? SameNameChoice::UseExisting
                                                             : SameNameChoice::Cancel;
      return addSlaves(options->project, options->esiFiles, options->device, sameName);
    };
  });
}

void addResaveCommand(CLI::App& app, CommandAction& run) {
  auto project = std::make_shared<std::string>();
  CLI::App* cmd = app.add_subcommand(
      "resave", "Read EtherCAT_Master.xml as the editor does and write it again");
  cmd->add_option("PROJECT_DIR", *project, "Project folder")->required();
  cmd->callback([project, &run] {
    run = [project]() -> int {
      if (!isProjectFolder(*project)) return kExitBadInput;
      ProjectLock lock;
      if (!lockProjectForWriting(*project, lock)) return kExitBadInput;
      const ProjectFiles files = Set_Files(*project);
      EsiCache cache;
      std::size_t unresolved = 0;
      const std::optional<std::vector<TESI_File>> DevList = loadProject(files, cache, &unresolved);
      if (!DevList) return kExitBadInput;
      if (!saveProject(files, *DevList)) return kExitBadInput;
      std::cout << "slaves: " << DevList->size() << "\n";
      // Slaves whose ESI file is missing are written back unchanged.
      if (unresolved > 0) std::cout << "kept unresolved slaves: " << unresolved << "\n";
      return kExitOk;
    };
  });
}

void addCheckCommand(CLI::App& app, CommandAction& run) {
  auto project = std::make_shared<std::string>();
  CLI::App* cmd =
      app.add_subcommand("check", "Run the configuration check of the EtherCAT master editor's OK");
  cmd->add_option("PROJECT_DIR", *project, "Project folder")->required();
  cmd->callback([project, &run] {
    run = [project]() -> int {
      if (!isProjectFolder(*project)) return kExitBadInput;
      const ProjectFiles files = Set_Files(*project);
      EsiCache cache;
      const std::optional<std::vector<TESI_File>> DevList = loadProject(files, cache);
      if (!DevList) return kExitBadInput;
      const MessageList messages;
      // Every slave whose ESI file is missing is named, not only the first.
      bool unresolved = false;
      for (std::size_t i = 0; i < DevList->size(); ++i) {
        const TESI_File& slave = (*DevList)[i];
        if (!slave.Unresolved()) continue;
        std::cout << "slave " << (i + 1) << ": " << messages[kMsgUnresolvedSlaveRow]
                  << slave.ESIFileName << (slave.Enable ? "" : " (disabled)") << "\n";
        unresolved = true;
      }
      if (unresolved) return kExitCheckFailed;
      if (const auto failure = Check_Configuration(*DevList)) {
        std::cout << failure->text(messages) << "\n";
        return kExitCheckFailed;
      }
      std::cout << "OK\n";
      // Conflicts and duplicate node addresses do not refuse the configuration: warnings.
      for (const std::string& line : warningLines(buildExchangeModel(*DevList), messages))
        std::cout << "warning: " << line << "\n";
      return kExitOk;
    };
  });
}

}  // namespace quillon::cli
