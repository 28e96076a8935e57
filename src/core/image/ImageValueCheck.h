#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "core/image/ImageSources.h"
#include "core/shell/ProjectFiles.h"

// The check an image build runs first: every number the image builders take from the project
// documents must fit the field it is stored in. The builders keep only the low-order bytes of
// a value, so a hand-edited position of 70000 would reach the gateway as 4464; the check
// refuses such a build and says where the value is.
namespace quillon {

// "Error! A value of the project does not fit its field in the device images: ", followed by
// ImageValueFailure::text().
inline constexpr int kMsgImageValueDoesNotFit = 35;
// "The EtherCAT configuration has no slave ... Build the device images anyway?"
inline constexpr int kMsgEmptyConfiguration = 36;

// The first value that does not fit, with its place.
struct ImageValueFailure {
  std::string document;   // "EtherCAT_Master.xml" or "ParGen.xml"
  int slave = 0;          // the slave's row in the editor's device list (from 1); 0 for ParGen
  std::string slaveName;  // the slave's Device_Name
  std::string grid;       // "Devices", "Process Data Input", "Process Data Output", "CoE Objects"
  int row = 0;            // the row in that grid (from 1)
  std::string field;      // the element the value comes from
  std::string value;      // the text as written
  std::int64_t lowest = 0, highest = 0;  // what the field holds

  // An English description naming the document, slave, grid, row, field, value and range.
  std::string text() const;
};

// Checks the values the image builders read from the two documents' texts, in the order the
// builders read them: of ParGen.xml the address parts (DNS and gateway parts only when they
// are enabled), port and PROFINET byte counts; of every
// enabled slave (`Enable` "True") of EtherCAT_Master.xml the node address and alignment, every
// process data entry's Position and StartBit (rows counted over the whole list, as the editor's
// grids show them), and every enabled CoE object's positions, bit addresses and times (rows
// counting every object). Only integer texts are judged: a text that is no integer takes the
// builder's default. Nothing when every value fits; an unreadable text is not judged here.
std::optional<ImageValueFailure> Check_Image_Values(std::string_view parGenText,
                                                    std::string_view etherCatMasterText);

// The same with EtherCAT_Master.xml already parsed (pugixml's default options, as the
// builders read it); an empty document has nothing to check.
std::optional<ImageValueFailure> Check_Image_Values(std::string_view parGenText,
                                                    pugi::xml_node etherCatMasterDocument);

// The same for sources read once for a whole image build.
std::optional<ImageValueFailure> Check_Image_Values(const ImageSources& sources);

// The same for the project's documents; a missing document has nothing to check.
std::optional<ImageValueFailure> Check_Image_Values(const ProjectFiles& files);

}  // namespace quillon
