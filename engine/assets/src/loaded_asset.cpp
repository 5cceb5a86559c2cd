#include "engine/assets/asset_loader.h"
#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"

namespace engine {

Object* LoadedAsset::get() const { return owned_ ? owned_.get() : root_.get(); }

void LoadedAsset::Destroy() {
  owned_.reset();
  DestroyNow(root_);
  root_.reset();
}

}  // namespace engine
