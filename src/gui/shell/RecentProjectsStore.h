#pragma once

#include <string>
#include <vector>

namespace quillon {
struct AppState;
}

namespace quillon::gui {

// The recent projects in the desktop settings (group "Recent", key "projects"), most recent
// first; Quillon.xml is not touched.
std::vector<std::string> loadRecentProjects(const AppState& state);
// Puts `name` first in the recent projects.
void recordOpenedProject(const AppState& state, const std::string& name);

}  // namespace quillon::gui
