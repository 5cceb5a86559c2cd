#include "engine/assets/asset_loader.h"
#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"

namespace engine {

Object* LoadedAsset::get() const { return _owned ? _owned.get() : _root.get(); }

void LoadedAsset::Destroy() {
  _owned.reset();
  DestroyNow(_root);
  _root.reset();
}

}  // namespace engine
