#pragma once

#include <string>
#include <string_view>

namespace quillon {

// A flag of the project documents ("1"/"0"): true only for exactly "1".
bool isDocumentFlag(std::string_view text);

// The text of a project-document flag: "1" or "0".
std::string documentFlagText(bool value);

// A device's Enable in the EtherCAT master document: enabled unless the text is exactly
// "False" (case-sensitive), so a missing or odd text leaves the device enabled.
bool isDeviceEnabledText(std::string_view text);

// The text of a device's Enable: "True" or "False".
std::string_view deviceEnableText(bool enabled);

// A flag of an ESI file: true when the text, trimmed and in ASCII upper case, is "TRUE" or "1".
// Every other text, the empty one included, is false; callers with another default test
// for the empty text themselves.
bool isEsiFlag(std::string_view text);

}  // namespace quillon
