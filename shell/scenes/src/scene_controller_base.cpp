/*
 * The default asset load awaits nothing and finishes without work.
 */
#include "shell/scenes/scene_controller_base.h"

namespace TuffinWickley::Controllers {

Zarn::Core::Asyncs::Promise<> SceneControllerBase::LoadAssetsAsync() { co_return; }

}  // namespace TuffinWickley::Controllers
