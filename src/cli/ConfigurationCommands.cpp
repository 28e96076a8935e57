// quillon-cli add-slave, resave and check: the EtherCAT master configuration of a project
// (EtherCAT_Master.xml and the ESI files in ESI_Files) handled as the EtherCAT master editor
// handles it, without windows.
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/ProjectLocking.h"
#include "core/esi/EsiCache.h"
#include "core/esi/EsiXmlDocument.h"
#include "core/ethercat/ConfigurationCheck.h"
#include "core/ethercat/ConfigurationDocument.h"
#include "core/ethercat/EtherCatEditorOps.h"
#include "core/ethercat/ExchangeArray.h"
#include "core/ethercat/ExchangeFindings.h"
#include "core/shell/MessageList.h"
#include "core/shell/ProjectFiles.h"

namespace quillon::cli {
namespace {

bool isProjectFolder(const std::string& folder) {
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) return true;
  std::cerr << "not a project folder: " << folder << "\n";
  return false;
}

// The project's slave line, read as the editor reads it when it opens. Nothing when the
// document cannot be read whole (said on standard error): it must then not be written over.
std::optional<std::vector<TESI_File>> loadProject(const ProjectFiles& files, EsiCache& cache,
                                                  std::size_t* unresolved = nullptr) {
  ConfigurationRead read = readConfiguration(files.EtherCAT_Master, files.ESI_Files, &cache);
  if (!read.ok()) {
    std::cerr << "cannot read " << files.EtherCAT_Master.string() << ": " << read.error << "\n";
    return std::nullopt;
  }
  if (unresolved) *unresolved = read.unresolvedCount();
  return std::move(read.DevList);
}

bool saveProject(const ProjectFiles& files, const std::vector<TESI_File>& DevList) {
  std::string error;
  if (Save_Configuration(files.EtherCAT_Master, DevList, &error)) return true;
  std::cerr << "cannot write " << files.EtherCAT_Master.string() << ": " << error << "\n";
  return false;
}

int addSlave(const std::string& project, const std::filesystem::path& esiFile, int device,
             SameNameChoice sameName) {
  if (!isProjectFolder(project)) return kExitBadInput;
  ProjectLock lock;
  if (!lockProjectForWriting(project, lock)) return kExitBadInput;
  std::error_code error;
  if (!std::filesystem::is_regular_file(esiFile, error)) {
    std::cerr << "no ESI file " << esiFile.string() << "\n";
    return kExitBadInput;
  }
  // The device must exist before anything is copied into the project.
  TESI_File probe;
  if (!probe.DecodeESI(esiFile, esiFile.parent_path()) || probe.DeviceCount() == 0) {
    std::cerr << esiFile.string() << " is not an ESI file with a device\n";
    EsiXmlDocument xml;
    if (!xml.load(esiFile)) std::cerr << esiFile.string() << ": " << xml.error() << "\n";
    return kExitBadInput;
  }
  if (device < 0 || device >= probe.DeviceCount()) {
    std::cerr << "device " << device << " out of range: the file describes " << probe.DeviceCount()
              << " device(s), numbered from 0\n";
    return kExitBadInput;
  }
  const ProjectFiles files = Set_Files(project);
  EsiCache cache;
  std::optional<std::vector<TESI_File>> loaded = loadProject(files, cache);
  if (!loaded) return kExitBadInput;
  std::vector<TESI_File>& DevList = *loaded;
  const AddSlaveResult result = Add_EtherCAT_Slave(
      DevList, esiFile, files.ESI_Files,
      [device](const std::vector<TDeviceChoiceRow>&) { return device; },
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
  if (!saveProject(files, DevList)) return kExitBadInput;
  const TESI_File& added = DevList[static_cast<std::size_t>(result.index)];
  std::cout << "added slave " << (result.index + 1) << ": "
            << (added.Device() ? added.Device()->Name : std::string()) << "\n"
            << "slaves: " << DevList.size() << "\n";
  return kExitOk;
}

}  // namespace

void addAddSlaveCommand(CLI::App& app, CommandAction& run) {
  struct Options {
    std::string project;
    std::string esiFile;
    int device = 0;
    bool replace = false;
    bool useExisting = false;
  };
  auto options = std::make_shared<Options>();
  CLI::App* cmd = app.add_subcommand(
      "add-slave",
      "Add a slave from an ESI file to EtherCAT_Master.xml as the editor's Add does (no check)");
  cmd->add_option("PROJECT_DIR", options->project, "Project folder")->required();
  cmd->add_option("ESI_FILE", options->esiFile, "ESI file, copied into ESI_Files")->required();
  cmd->add_option("--device", options->device, "Device of the file, from 0 (default 0)");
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
      return addSlave(options->project, options->esiFile, options->device, sameName);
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
