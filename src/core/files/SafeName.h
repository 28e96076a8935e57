#pragma once

#include <string_view>

namespace quillon {

// True when `name` can stand as one folder or file name inside a given folder without
// reaching outside it: not empty, not "." or "..", and holding no path separator ('/' or '\')
// and no NUL character. Whether the file system accepts the name is still its own decision.
bool isSafePathComponent(std::string_view name);

}  // namespace quillon
