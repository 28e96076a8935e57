#pragma once

#include <string>

namespace quillon::cli {

// True when `folder` is a folder; otherwise says "not a project folder: ..." on standard error.
bool isProjectFolder(const std::string& folder);

}  // namespace quillon::cli
