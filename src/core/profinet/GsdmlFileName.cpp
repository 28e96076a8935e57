/*
 * Builds the gateway's GSDML file name from the fixed first part, an optional part of the user's
 * and a dated last part, and checks a user part before it is put into a name.
 */
#include "core/profinet/GsdmlFileName.h"

#include <cstdio>

#include "core/text/TextUtil.h"

namespace quillon {

std::string gsdmlLastPart(const LocalDate& date) {
  char text[48];
  // For 5 March 2026 this gives "-20260305.xml"; the widths are minimums, so a year past four
  // digits is printed whole, not cut.
  std::snprintf(text, sizeof text, "-%04d%02d%02d.xml", date.year, date.month, date.day);
  return text;
}

std::string gsdmlFileName(std::string_view userPart, std::string_view lastPart) {
  std::string name = kGsdmlFirstPart;
  if (!trim(userPart).empty()) {
    if (userPart.front() != '_') name += '_';
    name += userPart;
  }
  name += lastPart;
  return name;
}

bool isAllowedGsdmlUserPart(std::string_view userPart) {
  if (trim(userPart).empty()) return true;
  for (const char c : userPart) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) return false;
  }
  return true;
}

}  // namespace quillon
