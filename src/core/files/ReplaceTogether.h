#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// One file of a set that is replaced as a whole.
struct FileToWrite {
  std::filesystem::path path;
  std::string_view bytes;
};

// Replaces every file of `files` or none: each one's bytes first go to a temporary file in its
// own folder (flushed to disk); only when all are written are they renamed over their targets,
// in order. When a write or a rename fails, every target already renamed gets its old file back
// (a target that did not exist is removed again), every temporary file is removed, and false
// is returned with the file and the reason in `error` (when given). Folders are not created.
// Temporary files of these targets left by a writer that was killed and no longer runs are
// removed first.
bool replaceFilesTogether(const std::vector<FileToWrite>& files, std::string* error = nullptr);

}  // namespace quillon
