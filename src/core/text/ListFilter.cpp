/*
 * Decides whether list and grid rows pass a filter box. Each test trims the filter first, treats
 * an empty filter as a match, then looks for it anywhere in a row text with ASCII case ignored.
 * withoutHexPrefix strips "0x" or "#x" so that typed and ESI forms of a hexadecimal number compare
 * alike. CoE objects also accept an "index:sub-index" filter, whose halves are compared as numbers
 * with leading zeros dropped.
 */
#include "core/text/ListFilter.h"

#include <algorithm>

#include "core/text/TextUtil.h"

namespace quillon {

namespace {

char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool containsIgnoringCase(std::string_view text, std::string_view part) {
  // std::search finds an empty part at text.begin(), which equals text.end() for an empty text, so
  // without this return an empty part would not match an empty text.
  if (part.empty()) return true;
  const auto found = std::search(text.begin(), text.end(), part.begin(), part.end(),
                                 [](char a, char b) { return lowerAscii(a) == lowerAscii(b); });
  return found != text.end();
}

}  // namespace

bool textMatchesFilter(std::string_view text, std::string_view filter) {
  return containsIgnoringCase(text, trim(filter));
}

bool anyTextMatchesFilter(const std::vector<std::string>& texts, std::string_view filter) {
  const std::string wanted = trim(filter);
  if (wanted.empty()) return true;
  return std::any_of(texts.begin(), texts.end(),
                     [&](const std::string& text) { return containsIgnoringCase(text, wanted); });
}

std::string_view withoutHexPrefix(std::string_view text) {
  if (text.size() >= 2 && (text[0] == '0' || text[0] == '#') && (text[1] == 'x' || text[1] == 'X'))
    text.remove_prefix(2);
  return text;
}

bool hexNumberMatchesFilter(std::string_view number, std::string_view filter) {
  const std::string wanted = trim(filter);
  if (wanted.empty()) return true;
  // The text as written is tried first, so a filter such as "#x60" or "x60" matches without any
  // prefix handling.
  if (containsIgnoringCase(number, wanted)) return true;
  const std::string_view digits = withoutHexPrefix(wanted);
  // A filter of only "0x" or "#x" leaves no digits and matches nothing beyond the written text.
  if (digits.empty()) return false;
  const std::string trimmedNumber = trim(number);
  const std::string_view numberDigits = withoutHexPrefix(trimmedNumber);
  // "0x6060" names the number: it matches from its first digit; bare digits match any part.
  if (digits.size() != wanted.size()) {
    // A prefix was stripped, so the filter names the number: "0x606" finds "#x6060" through its
    // first digits, "0x060" does not, and a bare "060" already matched above.
    return numberDigits.size() >= digits.size() &&
           containsIgnoringCase(numberDigits.substr(0, digits.size()), digits);
  }
  return containsIgnoringCase(numberDigits, digits);
}

bool deviceMatchesFilter(std::string_view name, std::string_view productCode,
                         std::string_view revision, std::string_view filter) {
  return textMatchesFilter(name, filter) || hexNumberMatchesFilter(productCode, filter) ||
         hexNumberMatchesFilter(revision, filter);
}

bool coeObjectMatchesFilter(std::string_view index, std::string_view subIndex,
                            std::string_view name, std::string_view filter) {
  const std::string wanted = trim(filter);
  if (wanted.empty()) return true;
  if (hexNumberMatchesFilter(index, wanted) || textMatchesFilter(name, wanted)) return true;
  // "6060:0", "0x6060:00": the index and the sub-index, each in any of its forms.
  const std::size_t colon = wanted.find(':');
  if (colon == std::string::npos) return false;
  const std::string_view wantedIndex = std::string_view(wanted).substr(0, colon);
  const std::string_view wantedSub = std::string_view(wanted).substr(colon + 1);
  const auto sameNumber = [](std::string_view first, std::string_view second) {
    const std::string trimmedFirst = trim(first);
    const std::string trimmedSecond = trim(second);
    std::string_view a = withoutHexPrefix(trimmedFirst);
    std::string_view b = withoutHexPrefix(trimmedSecond);
    // Leading zeros are dropped but one is kept, so "00" and "0" both become "0", and "0x0006"
    // equals "6".
    while (a.size() > 1 && a.front() == '0')
      a.remove_prefix(1);
    while (b.size() > 1 && b.front() == '0')
      b.remove_prefix(1);
    // Same size plus containment amounts to equality with ASCII case ignored.
    return a.size() == b.size() && containsIgnoringCase(a, b);
  };
  // The index half must equal the object's index as a number, so "606:0" does not find index 6060.
  if (!sameNumber(index, wantedIndex)) return false;
  // An empty sub-index ("6060:") matches every sub-index of that index; otherwise the sub-index
  // must be the same number or contain the typed text.
  return trim(wantedSub).empty() || sameNumber(subIndex, wantedSub) ||
         hexNumberMatchesFilter(subIndex, wantedSub);
}

}  // namespace quillon
