#pragma once

// A reference to an asset by address, as configuration assets and components hold them. It does
// not load anything by itself: LoadAssetAsync loads the asset (one counted load, held by the
// reference until ReleaseAsset), and Asset() is the loaded asset meanwhile.
//
// Copies share one load, as several holders of the same reference do: a copy kept in a list sees
// the asset the original loaded, and releasing either releases it. Two references are equal when
// they name the same address.
//
// Content writes a reference as {"$asset": "address"} (or null for none).

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/load_handle.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_builder.h"

namespace engine {

class SceneObject;
class Transform;

class AssetReference {
 public:
  AssetReference();
  explicit AssetReference(std::string address);

  static void Describe(TypeBuilder<AssetReference>& b);

  // The serialized asset identifier.
  const std::string& address() const { return _address; }
  void SetAddress(std::string address) { _address = std::move(address); }
  // An address is set (whether the catalog has it is known only when it is loaded).
  bool RuntimeKeyIsValid() const { return !_address.empty(); }
  // This reference holds a load (running or done).
  bool IsValid() const;
  bool IsDone() const;

  // Starts the reference's load. A reference that holds a load already logs an error and gives
  // that load's handle again, counting nothing more.
  template <class T = Object>
  LoadHandle<T> LoadAssetAsync();
  // The loaded asset; missing until the load succeeded and after ReleaseAsset.
  Ref<Object> Asset() const;
  template <class T>
  Ref<T> AssetAs() const {
    return Ref<T>(dynamic_cast<T*>(Asset().get()));
  }
  LoadHandle<Object> OperationHandle() const;
  // Gives the reference's load back. Without one it logs a warning and does nothing.
  void ReleaseAsset();

  // A copy of the referenced template under `parent` (see Assets::InstantiateAsync); the copy
  // holds its own load of the template, given back by Assets::ReleaseInstance.
  LoadHandle<SceneObject> InstantiateAsync(Transform* parent = nullptr,
                                           bool inWorldSpace = false) const;

  friend bool operator==(const AssetReference& a, const AssetReference& b) {
    return a._address == b._address;
  }

 private:
  struct Load {
    LoadHandle<Object> handle;
  };
  LoadHandle<Object> StartLoad(bool (*accepts)(Object&), const std::string& typeName);

  std::string _address;
  std::shared_ptr<Load> _load;
};

}  // namespace engine

namespace engine {

template <class T>
LoadHandle<T> AssetReference::LoadAssetAsync() {
  return LoadHandle<T>(StartLoad(&detail::IsAssetOf<T>,
                                 TypeNameOf<T>()));
}

}  // namespace engine
