/*
 * Makes the controller's base, the controller and the launcher button known to the given registry,
 * each under the name its own type declares.
 */
#include "shell/minigames/minigames_types.h"

#include "engine/reflect/type_registry.h"
#include "shell/minigames/minigame_launcher.h"
#include "shell/minigames/minigames_controller.h"
#include "shell/minigames/minigames_controller_base.h"

namespace TuffinWickley::Controllers {

void RegisterShellMinigamesTypes(engine::TypeRegistry& registry) {
  registry.Register<MinigamesControllerBase>();
  registry.Register<MinigamesController>();
  registry.Register<MinigameLauncher>();
}

}  // namespace TuffinWickley::Controllers
