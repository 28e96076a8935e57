#pragma once

#include <string>
#include <string_view>

namespace quillon {

// True for a byte that trimming removes: a blank or a control character (code 0x20 or below).
// Such bytes are always whole characters in UTF-8, so trimming never splits a character.
constexpr bool isBlankOrControl(char c) {
  return static_cast<unsigned char>(c) <= 0x20;
}

// `text` without blanks and control characters at both ends.
std::string trim(std::string_view text);

// `text` without blanks and control characters at its start.
std::string trimLeft(std::string_view text);

// `text` without blanks and control characters at its end.
std::string trimRight(std::string_view text);

// `text` with the ASCII letters a to z in upper case; every other byte is kept.
std::string asciiUpper(std::string_view text);

// True when `a` and `b` are equal after ASCII upper-casing.
bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b);

// True when `text` holds `part` somewhere (the empty part is held by every text).
inline bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace quillon
