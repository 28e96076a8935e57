/*
 * Writes a test file into the harness's temporary program folder, creating missing parent folders
 * and keeping bytes unchanged.
 */
#include "Harness.h"

#include <fstream>

namespace quillon::gui::test {

void Harness::writeFile(const std::string& relative, const std::string& bytes) const {
  const std::filesystem::path file = exeDir_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << bytes;
}

}  // namespace quillon::gui::test
