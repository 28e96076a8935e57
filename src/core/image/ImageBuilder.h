#pragma once

#include <cstdint>
#include <string>

#include "core/image/ImageSources.h"
#include "core/image/LittleEndian.h"
#include "core/shell/ProjectFiles.h"

namespace quillon {

// Message indexes of the two failures of an image build.
inline constexpr int kMsgImageTooLarge = 28;    // followed by the image size in bytes
inline constexpr int kMsgImageNotWritten = 29;  // followed by the file and the reason

// Both device images of a project, built in memory.
struct DeviceImages {
  Bytes bank1;  // 2048 bytes: general parameters
  Bytes bank2;  // the EtherCAT master configuration
  std::uint32_t slaveCount = 0;
  std::uint64_t bank2Size = 0;  // the size bank2 has or would have
  int errorMessage = 0;         // 0, or kMsgImageTooLarge (then bank2 is empty)
  bool ok() const { return errorMessage == 0; }
};

// Builds both images from the project's ParGen.xml and EtherCAT_Master.xml; a missing
// document gives the initial values (no version, no slave). An EtherCAT master image larger
// than the device bank (524288 bytes) is refused with kMsgImageTooLarge.
DeviceImages Build_Banks(const ProjectFiles& files);

// The same from sources read once (loadImageSources); only readable sources may be built.
DeviceImages Build_Banks(const ImageSources& sources);

// Writes bin/bank1.bin and bin/bank2.bin as a pair (the bin folder is created when missing):
// both go to temporary files first and are then both renamed; when anything fails neither old
// image is replaced, no temporary file stays, and `error` names the file and the reason.
bool Save_Banks(const DeviceImages& images, const ProjectFiles& files, std::string* error);

}  // namespace quillon
