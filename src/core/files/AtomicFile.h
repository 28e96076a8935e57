#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/files/ByteSink.h"

namespace quillon {

// Writes `bytes` to `path` so that a reader sees either the old file or the complete new one:
// the bytes go to a temporary file in the same folder, are flushed to disk, and the temporary
// file is then renamed over `path`. On failure the old file is left intact, the temporary file
// is removed and false is returned; `error` (when given) receives a short reason. After a
// successful write, temporary files of `path` left by saves of processes that no longer run
// (killed before their rename) are removed.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error = nullptr);

// writeFileAtomically of the text `make` returns. When `make` throws (memory ran out while the
// text was built), nothing is written and false is returned with the reason.
template <typename Make>
bool writeMadeFileAtomically(const std::filesystem::path& path, Make make,
                             std::string* error = nullptr) {
  std::string text;
  try {
    text = make();
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  return writeFileAtomically(path, text, error);
}

// Like writeFileAtomically, but the bytes are produced straight into the temporary file by
// `produce`, without holding them all in memory. When `produce` throws (memory ran out, a
// write failed), the old file stays intact, the temporary file is removed and false is
// returned with the reason.
bool writeStreamedFileAtomically(const std::filesystem::path& path,
                                 const std::function<void(ByteSink&)>& produce,
                                 std::string* error = nullptr);

// Reads a whole file with one read of its size; false when it cannot be opened or read.
bool readWholeFile(const std::filesystem::path& path, std::string& bytes);

}  // namespace quillon
