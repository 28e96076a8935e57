#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillon {

// Reads a number the way every document element, edit box and grid cell is read: leading
// blanks and control characters are skipped, an optional "-" or "+" follows, then either
// decimal digits or hexadecimal digits (either case) after one of the prefixes "$", "x", "X",
// "0x", "0X". Nothing may follow the digits, not even a blank.
// A decimal value must fit a signed 32-bit integer. A hexadecimal value has one to eight
// digits and gives that 32-bit pattern ("$FFFFFFFF" is -1); a sign before it negates the
// pattern ("-$1" is -1). Any other text, the empty one included, gives no value.
std::optional<std::int32_t> parseIntegerText(std::string_view text);

// parseIntegerText, or `fallback` when the text is not an integer.
std::int32_t integerTextOr(std::string_view text, std::int32_t fallback);

// The same rule restricted to decimal: leading blanks, an optional sign and decimal digits
// that fit a signed 32-bit integer; a hexadecimal prefix gives no value.
std::optional<std::int32_t> parseDecimalText(std::string_view text);

}  // namespace quillon
