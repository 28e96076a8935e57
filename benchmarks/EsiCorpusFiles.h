/*
 * Decodes every ".xml" file under the test data's esi folder (".XML" is skipped) and keeps those
 * whose tree has a device, then returns up to `count` of their paths ordered by file size, largest
 * first. Each file costs a full decode.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/esi/EsiCache.h"

namespace quillon::bench {

// The ESI files (root EtherCATInfo with at least one device) of the test data, largest first.
inline std::vector<std::filesystem::path> largestEsiFiles(std::size_t count) {
  std::vector<std::pair<std::uintmax_t, std::filesystem::path>> files;
  const std::filesystem::path root = std::filesystem::path(QUILLON_TESTDATA_DIR) / "esi";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
    const EsiDecoded decoded = decodeEsiTree(entry.path(), entry.path().parent_path());
    if (decoded.ok && decoded.tree->DeviceCount() > 0) {
      files.emplace_back(entry.file_size(), entry.path());
    }
  }
  // std::sort is not stable, so files of equal size come out in no set order.
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::filesystem::path> result;
  // A count above the number of files returns them all.
  for (std::size_t i = 0; i < files.size() && i < count; ++i)
    result.push_back(files[i].second);
  return result;
}

}  // namespace quillon::bench
