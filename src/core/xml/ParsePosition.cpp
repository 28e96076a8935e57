/*
 * Turns a byte offset in a text into a line and column counted from 1, and formats parse failures
 * and NUL bytes as "line L, column C: …" messages.
 */
#include "core/xml/ParsePosition.h"

#include <algorithm>

namespace quillon::xml {
namespace {

std::string positionText(const TextPosition& at) {
  return "line " + std::to_string(at.line) + ", column " + std::to_string(at.column);
}

}  // namespace

TextPosition textPosition(std::string_view text, std::ptrdiff_t offset) {
  TextPosition at;
  const std::size_t end = offset < 0 ? 0 : std::min(text.size(), static_cast<std::size_t>(offset));
  for (std::size_t i = 0; i < end; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n') {
      ++at.line;
      at.column = 1;
    } else if ((byte & 0xC0) != 0x80) {  // continuation bytes belong to the character before
      ++at.column;
    }
  }
  return at;
}

std::string parseFailureText(std::string_view text, const pugi::xml_parse_result& result) {
  return positionText(textPosition(text, result.offset)) + ": " + result.description();
}

std::string nulCharacterText(std::string_view text) {
  const std::size_t at = text.find('\0');
  if (at == std::string_view::npos) return {};
  return positionText(textPosition(text, static_cast<std::ptrdiff_t>(at))) + ": NUL character";
}

}  // namespace quillon::xml
