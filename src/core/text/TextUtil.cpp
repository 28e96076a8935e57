/*
 * Trims blanks and control bytes (isBlankOrControl) from either end, and upper-cases or compares
 * ASCII letters only, leaving every byte at or above 0x80 untouched so that UTF-8 text passes
 * through unchanged.
 */
#include "core/text/TextUtil.h"

#include <algorithm>

namespace quillon {

namespace {

std::string_view trimmedLeft(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size() && isBlankOrControl(text[begin]))
    ++begin;
  return text.substr(begin);
}

std::string_view trimmedRight(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && isBlankOrControl(text[end - 1]))
    --end;
  return text.substr(0, end);
}

char asciiUpperChar(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string trim(std::string_view text) {
  // An all-blank text is emptied by the left step, so the right step then has nothing to scan.
  return std::string(trimmedRight(trimmedLeft(text)));
}

std::string trimLeft(std::string_view text) {
  return std::string(trimmedLeft(text));
}

std::string trimRight(std::string_view text) {
  return std::string(trimmedRight(text));
}

std::string asciiUpper(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), asciiUpperChar);
  return result;
}

bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b) {
  // The size test comes first, so std::equal never reads past the end of b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return asciiUpperChar(x) == asciiUpperChar(y);
         });
}

}  // namespace quillon
