#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quillon {

// Writes `bytes` to `path` so that a reader sees either the old file or the complete new one:
// the bytes go to a temporary file in the same folder, are flushed to disk, and the temporary
// file is then renamed over `path`. On failure the old file is left intact, the temporary file
// is removed and false is returned; `error` (when given) receives a short reason.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error = nullptr);

// Reads a whole file; false when it cannot be opened or read.
bool readWholeFile(const std::filesystem::path& path, std::string& bytes);

}  // namespace quillon
