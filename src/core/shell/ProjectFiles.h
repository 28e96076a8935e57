#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quillon {

// The full path of every project document, derived from the project folder.
struct ProjectFiles {
  std::filesystem::path ParGen;           // "ParGen.xml": gateway and PROFINET parameters
  std::filesystem::path EtherCAT_Master;  // "EtherCAT_Master.xml": the slave line
  std::filesystem::path ESI_Files;        // folder of the slave description files
  std::filesystem::path Bank1;            // "bin/bank1.bin": general parameter image
  std::filesystem::path Bank2;            // "bin/bank2.bin": EtherCAT master image
  // Documents of the gateway's other protocol editors. This product never shows those
  // editors; the paths are kept so that a project holding such files opens like any other.
  std::vector<std::filesystem::path> otherProtocolDocuments;
};

// The file names of the other protocols' documents, in their established order.
const std::vector<std::string>& otherProtocolDocumentNames();

// Rebuilds every path from `projectPath`; an empty project path gives empty paths.
ProjectFiles Set_Files(const std::filesystem::path& projectPath);

}  // namespace quillon
