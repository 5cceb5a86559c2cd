#include "engine/assets/asset_reference.h"

#include <utility>

#include "engine/assets/assets.h"
#include "engine/log/log.h"

namespace engine {

AssetReference::AssetReference() : load_(std::make_shared<Load>()) {}

AssetReference::AssetReference(std::string address)
    : address_(std::move(address)), load_(std::make_shared<Load>()) {}

void AssetReference::Describe(TypeBuilder<AssetReference>& b) {
  b.name("Engine.AssetReference").field("address", &AssetReference::address_);
}

bool AssetReference::IsValid() const { return load_->handle.IsValid(); }

bool AssetReference::IsDone() const { return load_->handle.IsDone(); }

LoadHandle<Object> AssetReference::StartLoad(bool (*accepts)(Object&),
                                             const std::string& typeName) {
  if (load_->handle.IsValid()) {
    Log::Error("AssetReference '" + address_ + "' holds a load already; it is given again");
    return load_->handle;
  }
  load_->handle = LoadHandle<Object>(Assets::StartLoad(address_, accepts, typeName));
  return load_->handle;
}

Ref<Object> AssetReference::Asset() const { return load_->handle.Result(); }

LoadHandle<Object> AssetReference::OperationHandle() const { return load_->handle; }

void AssetReference::ReleaseAsset() {
  if (!load_->handle.IsValid()) {
    Log::Warning("Cannot release '" + address_ + "': it is not loaded");
    return;
  }
  Assets::Release(std::exchange(load_->handle, LoadHandle<Object>()));
}

LoadHandle<SceneObject> AssetReference::InstantiateAsync(Transform* parent,
                                                         bool inWorldSpace) const {
  return Assets::InstantiateAsync(address_, parent, inWorldSpace);
}

}  // namespace engine
