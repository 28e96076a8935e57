#pragma once

#include <string>

namespace quillon {

// Opens a web address in the user's default browser; the outcome is not reported.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void Open_Address(const std::string& address) = 0;
};

}  // namespace quillon
