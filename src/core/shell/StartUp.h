#pragma once

#include <filesystem>

#include "core/shell/AppState.h"

namespace quillon {

// Fills the application state at program start, in this order: the folders beside the
// program (MASTER, PROJECTS and LANGUAGE are created when missing; a failure is ignored), the
// settings document, the message list in the remembered language (English when its file is
// missing), and the open project: the remembered project is open only while its folder
// exists. `Project_Name` keeps the remembered name either way, so it is saved again on close.
void startUp(AppState& state, const std::filesystem::path& exeDir);

}  // namespace quillon
