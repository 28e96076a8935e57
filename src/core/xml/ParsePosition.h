#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace quillon::xml {

// A place in a text: line and column, both counted from 1; a column counts characters
// (UTF-8 sequences), not bytes.
struct TextPosition {
  std::size_t line = 1;
  std::size_t column = 1;
};

// The place of byte `offset` in `text` (an offset beyond the end gives the place after it).
TextPosition textPosition(std::string_view text, std::ptrdiff_t offset);

// "line L, column C: " followed by pugixml's description of a failed parse of `text`.
std::string parseFailureText(std::string_view text, const pugi::xml_parse_result& result);

// The place of the first NUL byte of `text` as "line L, column C: NUL character", or an empty
// text when there is none. A NUL byte ends pugixml's reading of a value early, so a document
// holding one is refused rather than read short.
std::string nulCharacterText(std::string_view text);

}  // namespace quillon::xml
