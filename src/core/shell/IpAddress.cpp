/*
 * Splits dotted IPv4 text typed by the user at its first three dots and range-checks each of the
 * four trimmed parts.
 */
#include "core/shell/IpAddress.h"

#include "core/text/IntegerText.h"
#include "core/text/TextUtil.h"

namespace quillon {

bool Split_IP_Address(std::string_view address, std::array<std::string, 4>& parts) {
  std::string rest = trim(address);
  std::array<std::string, 4> found;
  for (int i = 0; i < 3; ++i) {
    const std::size_t dot = rest.find('.');
    if (dot == std::string::npos) return false;
    found[static_cast<std::size_t>(i)] = trim(std::string_view(rest).substr(0, dot));
    rest = trim(std::string_view(rest).substr(dot + 1));
  }
  found[3] = rest;
  parts = found;
  bool valid = true;
  for (const std::string& part : parts) {
    // The fallback 1000 makes a part that integerTextOr cannot read fail the range check:
    // "1.2.x.4" still fills parts but returns false.
    const std::int32_t value = integerTextOr(part, 1000);
    if (value < 0 || value > 255) valid = false;
  }
  return valid;
}

}  // namespace quillon
