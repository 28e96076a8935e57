/*
 * Decodes ESI files into trees and caches them under the normalized absolute paths of the file and
 * its module folder. An entry holds its tree weakly and stays valid while the stamps (existence,
 * size, modification time) of the file and of the module file it read still match. keep holds
 * strong references to recently handed-out trees within a byte budget, most recent first. get
 * decodes outside the lock on a miss and then records the entry. adopt copies an entry to a new
 * key after comparing the bytes of both files and of both module files. mutex_ guards all mutable
 * state, and keep must be called with it held.
 */
#include "core/esi/EsiCache.h"

#include <new>
#include <system_error>

#include "core/esi/EsiXmlDocument.h"
#include "core/files/AtomicFile.h"

namespace quillon {

EsiDecoded decodeEsiTree(const std::filesystem::path& file,
                         const std::filesystem::path& originPath) {
  EsiDecoded result;
  try {
    EsiXmlDocument xml1;
    // A file that does not load gives a null tree and false.
    if (!xml1.load(file)) return result;
    const pugi::xml_node root = xml1.topElement("EtherCATInfo");
    if (!root) return result;
    auto tree = std::make_shared<TEtherCATInfo>();
    EsiXmlDocument xmlInfoRef;
    // The tree is returned even when the decode reports false.
    result.ok = tree->DecodeEtherCATInfo(originPath, root, xmlInfoRef);
    result.tree = std::move(tree);
  } catch (const std::exception&) {
    // Out of memory or a file system error while reading: the file is not read.
    result = EsiDecoded();
  }
  return result;
}

// A missing path, a path that is not a regular file, or a failed size or time query gives exists
// false. Stamps compare all fields, so such a stamp never equals one taken of a readable file.
EsiCache::Stamp EsiCache::stampOf(const std::filesystem::path& path) {
  Stamp stamp;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return stamp;
  stamp.size = std::filesystem::file_size(path, error);
  if (error) return stamp;
  stamp.time = std::filesystem::last_write_time(path, error);
  if (error) return stamp;
  stamp.exists = true;
  return stamp;
}

std::optional<std::filesystem::path> EsiCache::moduleFileOf(
    const TEtherCATInfo* tree, const std::filesystem::path& originPath) {
  // The module file is the tree's first InfoRef, resolved against originPath; without one there is
  // none.
  if (!tree || tree->InfoRef_SL.empty()) return std::nullopt;
  return infoReferencePath(originPath, tree->InfoRef_SL.front());
}

EsiCache::Key EsiCache::keyOf(const std::filesystem::path& file,
                              const std::filesystem::path& originPath) {
  std::error_code error;
  // When making the path absolute fails, the path is used as given. Normalizing makes spellings
  // such as dir/../a.xml and a.xml, from the same directory, one key.
  std::filesystem::path absolute = std::filesystem::absolute(file, error);
  if (error) absolute = file;
  std::filesystem::path origin = std::filesystem::absolute(originPath, error);
  if (error) origin = originPath;
  return {absolute.lexically_normal().string(), origin.lexically_normal().string()};
}

bool EsiCache::adopt(const std::filesystem::path& file, const std::filesystem::path& originPath,
                     const std::filesystem::path& fromFile,
                     const std::filesystem::path& fromOrigin) {
  const Key from = keyOf(fromFile, fromOrigin);
  const Key key = keyOf(file, originPath);
  // A file cannot adopt its own entry.
  if (from == key) return false;
  Entry entry;
  std::shared_ptr<const TEtherCATInfo> tree;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = entries_.find(from);
    // The entry is copied under the lock, and the file reads below run without it; an entry
    // without a live tree cannot be adopted.
    if (it == entries_.end() || !it->second.hasTree) return false;
    tree = it->second.tree.lock();
    if (!tree) return false;
    entry = it->second;
  }
  const auto sameBytes = [](const std::filesystem::path& a, const std::filesystem::path& b) {
    std::string x, y;
    return readWholeFile(a, x) && readWholeFile(b, y) && x == y;
  };
  // The source file changed since it was decoded.
  if (stampOf(fromFile) != entry.file) return false;  // changed since it was decoded
  if (!sameBytes(file, fromFile)) return false;
  // The module file the tree names, resolved against the new origin; both keys must name one, or
  // neither.
  const std::optional<std::filesystem::path> module = moduleFileOf(tree.get(), key.second);
  if (module.has_value() != entry.moduleFile.has_value()) return false;
  if (module &&
      (stampOf(*entry.moduleFile) != entry.module || !sameBytes(*module, *entry.moduleFile)))
    return false;
  // The new entry takes stamps of the new files but shares the same weak tree, so both keys find
  // one tree; bytes keeps the source's value.
  entry.file = stampOf(key.first);
  entry.moduleFile = module;
  if (module) entry.module = stampOf(*module);
  const std::lock_guard<std::mutex> lock(mutex_);
  entries_[key] = std::move(entry);
  return true;
}

EsiDecoded EsiCache::get(const std::filesystem::path& file,
                         const std::filesystem::path& originPath) {
  const Key key = keyOf(file, originPath);
  const std::filesystem::path absolute = key.first;
  const std::filesystem::path origin = key.second;
  const Stamp stamp = stampOf(absolute);
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = entries_.find(key);
    // A hit needs an unchanged file stamp and, when a module file was read, an unchanged module
    // stamp.
    if (it != entries_.end() && it->second.file == stamp &&
        (!it->second.moduleFile || stampOf(*it->second.moduleFile) == it->second.module)) {
      // A cached failure without a tree is returned without decoding again.
      if (!it->second.hasTree) return EsiDecoded{nullptr, it->second.ok};
      // If every user released the tree, control falls through and the file is decoded again.
      if (std::shared_ptr<const TEtherCATInfo> tree = it->second.tree.lock()) {
        // A hit moves the tree to the front of the kept trees.
        keep(tree, it->second.bytes);
        return EsiDecoded{tree, it->second.ok};
      }
    }
  }
  // Decoded outside the lock, so two threads may decode one file; the last one to store its entry
  // wins.
  EsiDecoded decoded = decodeEsiTree(absolute, origin);
  Entry entry;
  entry.file = stamp;
  entry.moduleFile = moduleFileOf(decoded.tree.get(), origin);
  if (entry.moduleFile) entry.module = stampOf(*entry.moduleFile);
  // The cost counted against the budget: the file's size plus the module file's, 0 when there is
  // none.
  entry.bytes = stamp.size + entry.module.size;
  const std::uintmax_t bytes = entry.bytes;
  entry.tree = decoded.tree;
  entry.hasTree = decoded.tree != nullptr;
  entry.ok = decoded.ok;
  const std::lock_guard<std::mutex> lock(mutex_);
  // Counts every decode, failed ones included.
  ++decodes_;
  entries_[key] = std::move(entry);
  if (decoded.tree) keep(decoded.tree, bytes);
  return decoded;
}

// Moves the tree to the front, then drops trees from the back while over budget. Example: budget
// 100 with a 60-byte tree kept; a new 50-byte tree makes 110, so the 60-byte one is dropped.
void EsiCache::keep(const std::shared_ptr<const TEtherCATInfo>& tree, std::uintmax_t bytes) {
  for (auto it = recent_.begin(); it != recent_.end(); ++it) {
    if (it->first != tree) continue;
    keptBytes_ -= it->second;
    recent_.erase(it);
    break;
  }
  recent_.emplace_front(tree, bytes);
  keptBytes_ += bytes;
  // The tree just handed out stays, whatever its size.
  while (recent_.size() > 1 && keptBytes_ > keepBytes_) {
    keptBytes_ -= recent_.back().second;
    recent_.pop_back();
  }
}

std::size_t EsiCache::decodeCount() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return decodes_;
}

// Models that hold trees keep them alive; only the cache's references go.
void EsiCache::clear() {
  const std::lock_guard<std::mutex> lock(mutex_);
  entries_.clear();
  recent_.clear();
  keptBytes_ = 0;
}

}  // namespace quillon
