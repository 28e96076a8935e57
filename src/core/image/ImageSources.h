#pragma once

#include <filesystem>
#include <string>

#include <pugixml.hpp>

#include "core/shell/ProjectFiles.h"

namespace quillon {

// The project documents an image build reads, each read from disk once: ParGen.xml as its
// text, EtherCAT_Master.xml parsed in place in one buffer. The value check and both image
// builders work on these, so a large configuration is read and parsed a single time.
struct ImageSources {
  std::string parGenText;
  bool hasParGen = false;             // ParGen.xml exists (else the initial values)
  std::string etherCatMasterBytes;    // the parse's own buffer, overwritten by the parse
  pugi::xml_document etherCatMaster;  // empty when the document is missing or unreadable
  // When a document cannot be read whole: the file and the reason (as the configuration
  // readers word it). Nothing may then be built from the sources.
  std::filesystem::path unreadableFile;
  std::string error;
  bool readable() const { return error.empty(); }
};

// Reads the sources of `files`. A missing document is no error (it has the initial values).
// EtherCAT_Master.xml is readable when it is within kMaxConfigurationBytes, holds no NUL
// character, parses whole and is an EtherCAT master configuration with its device list;
// ParGen.xml when parGenFileError finds nothing. ESI files are not needed to build images.
void loadImageSources(const ProjectFiles& files, ImageSources& sources);

}  // namespace quillon
