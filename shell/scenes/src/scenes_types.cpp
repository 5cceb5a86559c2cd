/*
 * Adds the scene and loading controller types to the registry the caller passes in, the two base
 * types ahead of LoadingController; nothing is registered before the call.
 */
#include "shell/scenes/scenes_types.h"

#include "engine/reflect/type_registry.h"
#include "shell/scenes/loading_controller.h"
#include "shell/scenes/loading_controller_base.h"
#include "shell/scenes/scene_controller_base.h"

namespace TuffinWickley::Controllers {

void RegisterShellScenesTypes(engine::TypeRegistry& registry) {
  registry.Register<SceneControllerBase>();
  registry.Register<LoadingControllerBase>();
  registry.Register<LoadingController>();
}

}  // namespace TuffinWickley::Controllers
