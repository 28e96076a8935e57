/*
 * Converts ESI number text to the shared integer-text rule by rewriting each "#x"/"#X" as "0x"
 * before parseIntegerText reads it, and formatEsiHex goes the other way, writing a value as
 * zero-padded upper-case hexadecimal.
 */
#include "core/text/EsiNumber.h"

#include "core/text/IntegerText.h"

namespace quillon {

std::string esiToIntegerText(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The bounds check leaves a trailing "#" as written; "#x1A" becomes "0x1A", and ++i skips the
    // "x" already replaced.
    if (text[i] == '#' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
      result += "0x";
      ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

std::optional<std::int32_t> parseEsiNumber(std::string_view text) {
  return parseIntegerText(esiToIntegerText(text));
}

std::int32_t esiNumberOr(std::string_view text, std::int32_t fallback) {
  return parseEsiNumber(text).value_or(fallback);
}

std::string formatEsiHex(std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string digits;
  do {
    digits.insert(digits.begin(), kDigits[value & 0xFu]);
    value >>= 4;
  } while (value != 0);
  // Pads only up to four digits; longer values keep all their digits, so 74565 stays "0x12345".
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return "0x" + digits;
}

}  // namespace quillon
