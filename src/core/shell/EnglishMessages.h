#pragma once

#include <span>
#include <string_view>

namespace quillon {

struct EnglishMessage {
  int index;
  std::string_view text;
};

// The built-in English texts, sorted by index, each index at most once.
std::span<const EnglishMessage> englishMessages();

}  // namespace quillon
