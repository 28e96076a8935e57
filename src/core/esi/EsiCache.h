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
// the last `keepAlive` trees it handed out alive; the others live as long as a slave model
// holds them. Safe to use from several threads.
class EsiCache {
 public:
  explicit EsiCache(std::size_t keepAlive = 8) : keepAlive_(keepAlive) {}

  // The decoded file, from the cache or decoded now. The file must exist.
  EsiDecoded get(const std::filesystem::path& file, const std::filesystem::path& originPath);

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
    bool hasTree = false;
    bool ok = false;
  };
  static Stamp stampOf(const std::filesystem::path& path);
  static std::optional<std::filesystem::path> moduleFileOf(const TEtherCATInfo* tree,
                                                           const std::filesystem::path& originPath);
  void keep(const std::shared_ptr<const TEtherCATInfo>& tree);

  mutable std::mutex mutex_;
  std::size_t keepAlive_;
  std::size_t decodes_ = 0;
  std::map<std::pair<std::string, std::string>, Entry> entries_;
  std::list<std::shared_ptr<const TEtherCATInfo>> recent_;
};

}  // namespace quillon
