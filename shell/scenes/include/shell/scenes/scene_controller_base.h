#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/reflect/type_builder.h"
#include "framework/async/promise.h"

namespace TuffinWickley::Controllers {

// The root of a scene's logic. After its scene has loaded, the loading controller awaits
// LoadAssetsAsync and then calls Initialize while the loading screen still covers the scene; at
// the next change of scene it calls ReleaseAssets. The base loads nothing and starts nothing.
class SceneControllerBase : public engine::Behaviour {
  ENGINE_COMPONENT(SceneControllerBase, "TuffinWickley.Controllers.SceneControllerBase");

 public:
  static void Describe(engine::TypeBuilder<SceneControllerBase>& b) {
    b.name(std::string(kEngineTypeName));
  }

  SceneControllerBase() = default;
  SceneControllerBase(const SceneControllerBase& other) : engine::Behaviour(other) {}

  virtual void Initialize() {}
  virtual Zarn::Core::Asyncs::Promise<> LoadAssetsAsync();
  virtual void ReleaseAssets() {}
};

}  // namespace TuffinWickley::Controllers
