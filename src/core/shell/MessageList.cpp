/*
 * Keeps one text per index in a vector of kCount entries, filled from the built-in English table;
 * reads and writes outside the range are ignored.
 */
#include "core/shell/MessageList.h"

#include <utility>

#include "core/shell/EnglishMessages.h"

namespace quillon {

MessageList::MessageList() {
  resetToEnglish();
}

void MessageList::resetToEnglish() {
  // assign first blanks every index, so indexes the English table lacks end up empty.
  texts_.assign(kCount, std::string());
  for (const EnglishMessage& m : englishMessages()) {
    if (isValidIndex(m.index)) texts_[static_cast<size_t>(m.index)] = std::string(m.text);
  }
}

const std::string& MessageList::operator[](int index) const {
  // Static, so the returned reference outlives the call.
  static const std::string empty;
  return isValidIndex(index) ? texts_[static_cast<size_t>(index)] : empty;
}

void MessageList::set(int index, std::string text) {
  if (isValidIndex(index)) texts_[static_cast<size_t>(index)] = std::move(text);
}

}  // namespace quillon
