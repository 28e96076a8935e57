/*
 * Two shared checks for the CLI commands. Each prints its own message on standard error and
 * returns a failure value, so a caller only has to return an exit code. isProjectFolder accepts
 * any existing folder. readProjectLine reads the EtherCAT master document with the project's ESI
 * files through the caller's cache.
 */
#include "cli/ProjectFolder.h"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace quillon::cli {

bool isProjectFolder(const std::string& folder) {
  std::error_code error;
  // The error_code overload makes a missing path or a permission failure a plain "no" with a
  // message, never an exception.
  if (std::filesystem::is_directory(folder, error)) return true;
  std::cerr << "not a project folder: " << folder << "\n";
  return false;
}

std::optional<ConfigurationRead> readProjectLine(const ProjectFiles& files, EsiCache& cache) {
  ConfigurationRead read = readConfiguration(files.EtherCAT_Master, files.ESI_Files, &cache);
  if (read.ok()) return read;
  std::cerr << "cannot read " << files.EtherCAT_Master.string() << ": " << read.error << "\n";
  return std::nullopt;
}

}  // namespace quillon::cli
