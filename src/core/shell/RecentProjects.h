#pragma once

#include <string>
#include <vector>

namespace quillon {

// The projects the user opened last, most recent first, shown above the full list of the
// open dialog. Kept beside the program's settings, not in them.
inline constexpr std::size_t kRecentProjectCount = 8;

// `recent` with `name` moved (or added) to the front, no name twice, at most eight names.
std::vector<std::string> rememberRecentProject(std::vector<std::string> recent,
                                               const std::string& name);

// The names of `recent` that are still among `existing` (the project folders found), in the
// order of `recent`, at most eight.
std::vector<std::string> existingRecentProjects(const std::vector<std::string>& recent,
                                                const std::vector<std::string>& existing);

}  // namespace quillon
