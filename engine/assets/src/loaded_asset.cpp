/*
 * Holds a loaded object, either owned outright or reached through a root, with an index that finds
 * its inner parts by name.
 */
#include "engine/assets/asset_loader.h"

#include <string_view>
#include <utility>

#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"

namespace engine {

Object* LoadedAsset::get() const { return _owned ? _owned.get() : _root.get(); }

LoadedAsset::LoadedAsset(std::unique_ptr<Object> owned, std::vector<std::unique_ptr<Object>> parts)
    : _owned(std::move(owned)), _parts(std::move(parts)) {
  for (const std::unique_ptr<Object>& part : _parts) _partsByName.emplace(part->name(), part.get());
}

// The parts are borrowed: they are indexed by name but not put in _parts, so Destroy does not
// delete them itself.
LoadedAsset LoadedAsset::WithInnerParts(std::unique_ptr<Object> owned,
                                        std::span<Object* const> parts) {
  LoadedAsset asset(std::move(owned));
  for (Object* part : parts) asset._partsByName.emplace(part->name(), part);
  return asset;
}

Object* LoadedAsset::FindPart(std::string_view name) const {
  const auto found = _partsByName.find(name);
  return found != _partsByName.end() ? found->second : nullptr;
}

void LoadedAsset::Destroy() {
  // The index holds raw pointers, so it is emptied before the parts go.
  _partsByName.clear();
  while (!_parts.empty()) _parts.pop_back();  // the last made goes first
  _owned.reset();
  DestroyNow(_root);
  _root.reset();
}

}  // namespace engine
