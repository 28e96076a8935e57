/*
 * Reads and writes three flag spellings: project-document "1"/"0", a device Enable of
 * "True"/"False", and ESI flags, which are compared after trimming and ASCII upper-casing.
 */
#include "core/text/Flags.h"

#include "core/text/TextUtil.h"

namespace quillon {

bool isDocumentFlag(std::string_view text) {
  return text == "1";
}

std::string documentFlagText(bool value) {
  return value ? "1" : "0";
}

bool isDeviceEnabledText(std::string_view text) {
  return text != "False";
}

std::string_view deviceEnableText(bool enabled) {
  return enabled ? "True" : "False";
}

bool isEsiFlag(std::string_view text) {
  const std::string flag = asciiUpper(trim(text));
  return flag == "TRUE" || flag == "1";
}

}  // namespace quillon
