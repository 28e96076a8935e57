#pragma once

#include <string>
#include <vector>

namespace quillon {

// The indexed list of every text the program shows. Indexes are part of the language-file
// format (a block of a hundred per window), so the list always holds all of them.
class MessageList {
 public:
  static constexpr int kCount = 5900;

  // A list filled with the built-in English texts.
  MessageList();

  // Puts back the built-in English text of every index.
  void resetToEnglish();

  // The text at `index`; an index outside the list gives an empty text.
  const std::string& operator[](int index) const;
  const std::string& text(int index) const { return (*this)[index]; }

  // Replaces the text at `index`; an index outside the list is ignored.
  void set(int index, std::string text);

  static bool isValidIndex(int index) { return index >= 0 && index < kCount; }

 private:
  std::vector<std::string> texts_;
};

}  // namespace quillon
