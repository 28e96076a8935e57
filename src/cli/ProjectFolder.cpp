#include "cli/ProjectFolder.h"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace quillon::cli {

bool isProjectFolder(const std::string& folder) {
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) return true;
  std::cerr << "not a project folder: " << folder << "\n";
  return false;
}

}  // namespace quillon::cli
