#pragma once

#include <optional>
#include <string>

#include "core/esi/EsiCache.h"
#include "core/ethercat/ConfigurationDocument.h"
#include "core/shell/ProjectFiles.h"

namespace quillon::cli {

// True when `folder` is a folder; otherwise says "not a project folder: ..." on standard error.
bool isProjectFolder(const std::string& folder);

// The project's slave line, read as the editor reads it when it opens. Nothing when the
// document cannot be read whole (said on standard error): it must then not be written over,
// nor reported as if it were complete.
std::optional<ConfigurationRead> readProjectLine(const ProjectFiles& files, EsiCache& cache);

}  // namespace quillon::cli
