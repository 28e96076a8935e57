#pragma once

#include <string>

#include "core/files/ProjectLock.h"

namespace quillon::cli {

// Takes the writer lock of `projectFolder` for a command that changes the project, into
// `lock`, held until the command returns. False, with the message printed, when another
// configurator or command holds it (the command then exits kExitBadInput) or it cannot be made.
bool lockProjectForWriting(const std::string& projectFolder, ProjectLock& lock);

}  // namespace quillon::cli
