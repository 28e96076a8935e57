#include "core/esi/EsiCache.h"

#include <new>
#include <system_error>

#include "core/esi/EsiXmlDocument.h"

namespace quillon {

EsiDecoded decodeEsiTree(const std::filesystem::path& file,
                         const std::filesystem::path& originPath) {
  EsiDecoded result;
  try {
    EsiXmlDocument xml1;
    if (!xml1.load(file)) return result;
    const pugi::xml_node root = xml1.topElement("EtherCATInfo");
    if (!root) return result;
    auto tree = std::make_shared<TEtherCATInfo>();
    EsiXmlDocument xmlInfoRef;
    result.ok = tree->DecodeEtherCATInfo(originPath, root, xmlInfoRef);
    result.tree = std::move(tree);
  } catch (const std::exception&) {
    // Out of memory or a file system error while reading: the file is not read.
    result = EsiDecoded();
  }
  return result;
}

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
  if (!tree || tree->InfoRef_SL.empty()) return std::nullopt;
  return infoReferencePath(originPath, tree->InfoRef_SL.front());
}

EsiDecoded EsiCache::get(const std::filesystem::path& file,
                         const std::filesystem::path& originPath) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(file, error);
  if (error) absolute = file;
  std::filesystem::path origin = std::filesystem::absolute(originPath, error);
  if (error) origin = originPath;
  const auto key =
      std::make_pair(absolute.lexically_normal().string(), origin.lexically_normal().string());
  const Stamp stamp = stampOf(absolute);
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = entries_.find(key);
    if (it != entries_.end() && it->second.file == stamp &&
        (!it->second.moduleFile || stampOf(*it->second.moduleFile) == it->second.module)) {
      if (!it->second.hasTree) return EsiDecoded{nullptr, it->second.ok};
      if (std::shared_ptr<const TEtherCATInfo> tree = it->second.tree.lock()) {
        keep(tree);
        return EsiDecoded{tree, it->second.ok};
      }
    }
  }
  EsiDecoded decoded = decodeEsiTree(absolute, origin);
  Entry entry;
  entry.file = stamp;
  entry.moduleFile = moduleFileOf(decoded.tree.get(), origin);
  if (entry.moduleFile) entry.module = stampOf(*entry.moduleFile);
  entry.tree = decoded.tree;
  entry.hasTree = decoded.tree != nullptr;
  entry.ok = decoded.ok;
  const std::lock_guard<std::mutex> lock(mutex_);
  ++decodes_;
  entries_[key] = std::move(entry);
  if (decoded.tree) keep(decoded.tree);
  return decoded;
}

void EsiCache::keep(const std::shared_ptr<const TEtherCATInfo>& tree) {
  recent_.remove(tree);
  recent_.push_front(tree);
  while (recent_.size() > keepAlive_)
    recent_.pop_back();
}

std::size_t EsiCache::decodeCount() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return decodes_;
}

void EsiCache::clear() {
  const std::lock_guard<std::mutex> lock(mutex_);
  entries_.clear();
  recent_.clear();
}

}  // namespace quillon
