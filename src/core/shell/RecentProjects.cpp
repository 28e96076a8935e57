/*
 * Keeps the most-recent list as a plain vector passed by value. rememberRecentProject updates it,
 * and existingRecentProjects filters it against the folders found.
 */
#include "core/shell/RecentProjects.h"

#include <algorithm>

namespace quillon {

std::vector<std::string> rememberRecentProject(std::vector<std::string> recent,
                                               const std::string& name) {
  if (name.empty()) return recent;
  // Removes every exact, case-sensitive copy, so {A,B,C} with B remembered becomes {B,A,C}.
  std::erase(recent, name);
  recent.insert(recent.begin(), name);
  if (recent.size() > kRecentProjectCount) recent.resize(kRecentProjectCount);
  return recent;
}

std::vector<std::string> existingRecentProjects(const std::vector<std::string>& recent,
                                                const std::vector<std::string>& existing) {
  std::vector<std::string> shown;
  for (const std::string& name : recent) {
    if (shown.size() == kRecentProjectCount) break;
    if (std::find(existing.begin(), existing.end(), name) == existing.end()) continue;
    // Guards against duplicates in a stored list that rememberRecentProject did not produce.
    if (std::find(shown.begin(), shown.end(), name) != shown.end()) continue;
    shown.push_back(name);
  }
  return shown;
}

}  // namespace quillon
