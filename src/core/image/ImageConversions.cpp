/*
 * Turns the texts of the project documents into the numbers and bytes the image fields hold; each
 * helper parses with integerTextOr and differs only in how it prepares the text and what it falls
 * back to.
 */
#include "core/image/ImageConversions.h"

#include <string>

#include "core/text/EsiNumber.h"
#include "core/text/IntegerText.h"
#include "core/text/TextUtil.h"

namespace quillon {

std::uint32_t identityValue(std::string_view text) {
  // The fallback -1 cast to 32 bits is 0xFFFFFFFF.
  return static_cast<std::uint32_t>(integerTextOr(text, -1));
}

std::uint32_t hexCapableValue(std::string_view text) {
  return static_cast<std::uint32_t>(integerTextOr(esiToIntegerText(text), 0));
}

std::uint32_t plainValue(std::string_view text) {
  return static_cast<std::uint32_t>(integerTextOr(text, 0));
}

std::uint32_t bitLengthValue(std::string_view text) {
  return static_cast<std::uint32_t>(integerTextOr(asciiUpper(text), 8));
}

std::uint32_t CoE_Flag_Value(std::string_view text) {
  if (asciiUpper(trim(text)) == "TRUE") return 1;
  // Only the TRUE test trims; the fallback parses the text as given.
  return static_cast<std::uint32_t>(integerTextOr(text, 0));
}

std::uint8_t Datatype_Code(std::string_view datatype) {
  static constexpr struct {
    std::string_view name;
    std::uint8_t code;
  } kCodes[] = {{"BIT", 1},  {"SINT", 2},  {"INT", 3},     {"DINT", 4},  {"USINT", 5},
                {"UINT", 6}, {"UDINT", 7}, {"FLOAT32", 8}, {"STRING", 9}};
  const std::string upper = asciiUpper(datatype);
  for (const auto& c : kCodes) {
    if (upper == c.name) return c.code;
  }
  return 1;
}

std::uint8_t Access_Code(std::string_view access) {
  const std::string upper = asciiUpper(trim(access));
  if (upper == "RO") return 2;
  if (upper == "WO") return 1;
  return 3;
}

Bytes decodeInitCommandData(std::string_view text) {
  std::string digits(text);
  // For example "5" becomes "05" and gives the single byte 5.
  if (digits.size() % 2 != 0) digits.insert(digits.begin(), '0');
  Bytes data;
  data.reserve(digits.size() / 2);
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    // Two hexadecimal digits cannot exceed 0xFF, so the cast loses nothing.
    const std::string pair = "0x" + digits.substr(i, 2);
    data.push_back(static_cast<std::uint8_t>(integerTextOr(pair, 0)));
  }
  return data;
}

}  // namespace quillon
