#include "core/text/IntegerText.h"

#include "core/text/TextUtil.h"

namespace quillon {

namespace {

constexpr std::size_t kMaxHexDigits = 8;

int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isDecimalDigit(char c) {
  return c >= '0' && c <= '9';
}

// Decimal digits only, the whole of `digits`, with the sign already taken off.
std::optional<std::int32_t> readDecimal(std::string_view digits, bool negative) {
  if (digits.empty()) return std::nullopt;
  // The magnitude may reach 2147483648 (for the negative limit); stop as soon as it is beyond.
  constexpr std::int64_t kLimit = std::int64_t{INT32_MAX} + 1;
  std::int64_t magnitude = 0;
  for (char c : digits) {
    if (!isDecimalDigit(c)) return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > kLimit) return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// One to eight hexadecimal digits, the whole of `digits`, giving a 32-bit pattern.
std::optional<std::int32_t> readHex(std::string_view digits, bool negative) {
  if (digits.empty() || digits.size() > kMaxHexDigits) return std::nullopt;
  std::uint32_t pattern = 0;
  for (char c : digits) {
    const int digit = hexDigitValue(c);
    if (digit < 0) return std::nullopt;
    pattern = (pattern << 4) | static_cast<std::uint32_t>(digit);
  }
  if (negative) pattern = 0u - pattern;
  return static_cast<std::int32_t>(pattern);  // two's complement reinterpretation
}

// Skips leading blanks and takes off an optional sign.
std::string_view afterBlanksAndSign(std::string_view text, bool& negative) {
  std::size_t pos = 0;
  while (pos < text.size() && isBlankOrControl(text[pos]))
    ++pos;
  negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
    negative = text[pos] == '-';
    ++pos;
  }
  return text.substr(pos);
}

}  // namespace

std::optional<std::int32_t> parseIntegerText(std::string_view text) {
  bool negative = false;
  const std::string_view rest = afterBlanksAndSign(text, negative);
  if (rest.starts_with("0x") || rest.starts_with("0X")) return readHex(rest.substr(2), negative);
  if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
    return readHex(rest.substr(1), negative);
  }
  return readDecimal(rest, negative);
}

std::int32_t integerTextOr(std::string_view text, std::int32_t fallback) {
  return parseIntegerText(text).value_or(fallback);
}

std::optional<std::int32_t> parseDecimalText(std::string_view text) {
  bool negative = false;
  const std::string_view rest = afterBlanksAndSign(text, negative);
  return readDecimal(rest, negative);
}

}  // namespace quillon
