/*
 * Rejects names that are empty, "." or "..", or that hold a separator or NUL.
 */
#include "core/files/SafeName.h"

namespace quillon {

bool isSafePathComponent(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '\0') return false;
  }
  return true;
}

}  // namespace quillon
