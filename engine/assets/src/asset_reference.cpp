/*
 * Ties one address to at most one load at a time. Both constructors make the block that holds the
 * handle, so every query can read it before a load has begun. StartLoad fills the handle and
 * ReleaseAsset empties it, after which a new load may start. InstantiateAsync goes around that
 * handle, so its copies are not given back by ReleaseAsset.
 */
#include "engine/assets/asset_reference.h"

#include <utility>

#include "engine/assets/assets.h"
#include "engine/log/log.h"

namespace engine {

AssetReference::AssetReference() : _load(std::make_shared<Load>()) {}

AssetReference::AssetReference(std::string address)
    : _address(std::move(address)), _load(std::make_shared<Load>()) {}

void AssetReference::Describe(TypeBuilder<AssetReference>& b) {
  b.name("Engine.AssetReference").field("address", &AssetReference::_address);
}

bool AssetReference::IsValid() const { return _load->handle.IsValid(); }

bool AssetReference::IsDone() const { return _load->handle.IsDone(); }

LoadHandle<Object> AssetReference::StartLoad(bool (*accepts)(Object&),
                                             const std::string& typeName) {
  if (_load->handle.IsValid()) {
    Log::Error("AssetReference '" + _address + "' holds a load already; it is given again");
    return _load->handle;
  }
  _load->handle = LoadHandle<Object>(Assets::StartLoad(_address, accepts, typeName));
  return _load->handle;
}

Ref<Object> AssetReference::Asset() const { return _load->handle.Result(); }

LoadHandle<Object> AssetReference::OperationHandle() const { return _load->handle; }

void AssetReference::ReleaseAsset() {
  if (!_load->handle.IsValid()) {
    Log::Warning("Cannot release '" + _address + "': it is not loaded");
    return;
  }
  // The handle is emptied before Release runs, so IsValid is already false by then and StartLoad
  // may be called again.
  Assets::Release(std::exchange(_load->handle, LoadHandle<Object>()));
}

LoadHandle<SceneObject> AssetReference::InstantiateAsync(Transform* parent,
                                                         bool inWorldSpace) const {
  return Assets::InstantiateAsync(_address, parent, inWorldSpace);
}

}  // namespace engine
