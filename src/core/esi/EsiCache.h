#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "core/esi/EsiModel.h"

namespace quillon {

// The result of decoding one ESI file: the tree (null when the file could not be read or has
// no EtherCATInfo root) and whether the decode succeeded (a root without content gives a tree
// and false).
struct EsiDecoded {
  std::shared_ptr<const TEtherCATInfo> tree;
  bool ok = false;
};

// Decodes the ESI file `file` (which must exist) into a new tree; module description files
// are looked for in `originPath`. Never throws.
EsiDecoded decodeEsiTree(const std::filesystem::path& file,
                         const std::filesystem::path& originPath);

// Decoded ESI trees, shared by every slave model of the same file. An entry is found again
// while the file has the same path, size and modification time, is read with the same module
// folder, and the module description file it read (if any) is unchanged too. The cache keeps
// the trees it handed out last alive as long as their files (with their module files) add up
// to at most `keepBytes` bytes; the others live as long as a slave model holds them. The
// default holds the ESI files of any real project, so that opening a project again decodes
// nothing. Safe to use from several threads.
struct EsiCacheBudget {
  std::uintmax_t keepBytes = std::uintmax_t{256} * 1024 * 1024;
};

class EsiCache {
 public:
  explicit EsiCache(EsiCacheBudget budget = {}) : keepBytes_(budget.keepBytes) {}

  // The decoded file, from the cache or decoded now. The file must exist.
  EsiDecoded get(const std::filesystem::path& file, const std::filesystem::path& originPath);

  // Lets `file` read with `originPath` (a copy of `fromFile`, say) share the tree of
  // `fromFile` read with `fromOrigin`, when that tree is in the cache, the two files have the
  // same bytes, and so have the module description files each names (or neither names one).
  // True when it does; a later get of `file` then decodes nothing.
  bool adopt(const std::filesystem::path& file, const std::filesystem::path& originPath,
             const std::filesystem::path& fromFile, const std::filesystem::path& fromOrigin);

  // How many files this cache has decoded (not found in it).
  std::size_t decodeCount() const;
  // Forgets every entry (trees in use stay alive with their users).
  void clear();

 private:
  struct Stamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time{};
    bool operator==(const Stamp&) const = default;
  };
  struct Entry {
    Stamp file;
    std::optional<std::filesystem::path> moduleFile;
    Stamp module;
    std::weak_ptr<const TEtherCATInfo> tree;
    std::uintmax_t bytes = 0;  // the file's and its module file's sizes
    bool hasTree = false;
    bool ok = false;
  };
  using Key = std::pair<std::string, std::string>;
  static Key keyOf(const std::filesystem::path& file, const std::filesystem::path& originPath);
  static Stamp stampOf(const std::filesystem::path& path);
  static std::optional<std::filesystem::path> moduleFileOf(const TEtherCATInfo* tree,
                                                           const std::filesystem::path& originPath);
  void keep(const std::shared_ptr<const TEtherCATInfo>& tree, std::uintmax_t bytes);

  mutable std::mutex mutex_;
  std::uintmax_t keepBytes_;
  std::uintmax_t keptBytes_ = 0;
  std::size_t decodes_ = 0;
  std::map<std::pair<std::string, std::string>, Entry> entries_;
  // The trees kept alive, the last handed out first, with their bytes.
  std::list<std::pair<std::shared_ptr<const TEtherCATInfo>, std::uintmax_t>> recent_;
};

}  // namespace quillon
