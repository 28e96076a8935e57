// quillon-cli add-slave, resave and check: the EtherCAT master configuration of a project
// (EtherCAT_Master.xml and the ESI files in ESI_Files) handled as the EtherCAT master editor
// handles it, without windows.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "core/esi/EsiCache.h"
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

// The project's slave line, read as the editor reads it when it opens.
std::vector<TESI_File> loadProject(const ProjectFiles& files, EsiCache& cache) {
  return Load_Configuration(files.EtherCAT_Master, files.ESI_Files, &cache);
}

bool saveProject(const ProjectFiles& files, const std::vector<TESI_File>& DevList) {
  std::string error;
  if (Save_Configuration(files.EtherCAT_Master, DevList, &error)) return true;
  std::cerr << "cannot write " << files.EtherCAT_Master.string() << ": " << error << "\n";
  return false;
}

int addSlave(const std::string& project, const std::filesystem::path& esiFile, int device) {
  if (!isProjectFolder(project)) return kExitBadInput;
  std::error_code error;
  if (!std::filesystem::is_regular_file(esiFile, error)) {
    std::cerr << "no ESI file " << esiFile.string() << "\n";
    return kExitBadInput;
  }
  // The device must exist before anything is copied into the project.
  TESI_File probe;
  if (!probe.DecodeESI(esiFile, esiFile.parent_path()) || probe.DeviceCount() == 0) {
    std::cerr << esiFile.string() << " is not an ESI file with a device\n";
    return kExitBadInput;
  }
  if (device < 0 || device >= probe.DeviceCount()) {
    std::cerr << "device " << device << " out of range: the file describes " << probe.DeviceCount()
              << " device(s), numbered from 0\n";
    return kExitBadInput;
  }
  const ProjectFiles files = Set_Files(project);
  EsiCache cache;
  std::vector<TESI_File> DevList = loadProject(files, cache);
  const AddSlaveResult result = Add_EtherCAT_Slave(
      DevList, esiFile, files.ESI_Files,
      [device](const std::vector<TDeviceChoiceRow>&) { return device; }, &cache);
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
  };
  auto options = std::make_shared<Options>();
  CLI::App* cmd = app.add_subcommand(
      "add-slave",
      "Add a slave from an ESI file to EtherCAT_Master.xml as the editor's Add does (no check)");
  cmd->add_option("PROJECT_DIR", options->project, "Project folder")->required();
  cmd->add_option("ESI_FILE", options->esiFile, "ESI file, copied into ESI_Files")->required();
  cmd->add_option("--device", options->device, "Device of the file, from 0 (default 0)");
  cmd->callback([options, &run] {
    run = [options]() -> int {
      return addSlave(options->project, options->esiFile, options->device);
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
      const ProjectFiles files = Set_Files(*project);
      EsiCache cache;
      const std::vector<TESI_File> DevList = loadProject(files, cache);
      if (!saveProject(files, DevList)) return kExitBadInput;
      std::cout << "slaves: " << DevList.size() << "\n";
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
      const std::vector<TESI_File> DevList = loadProject(files, cache);
      if (const auto failure = Check_Configuration(DevList)) {
        std::cout << failure->text(MessageList()) << "\n";
        return kExitCheckFailed;
      }
      std::cout << "OK\n";
      // Conflicts and duplicate node addresses do not refuse the configuration: warnings.
      for (const std::string& line : warningLines(buildExchangeModel(DevList), MessageList()))
        std::cout << "warning: " << line << "\n";
      return kExitOk;
    };
  });
}

}  // namespace quillon::cli
