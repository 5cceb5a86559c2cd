/*
 * Registers the tutorial types with the engine's type registry, which is how scenes and the
 * container's content can name them. TutorialsControllerBase goes in ahead of TutorialsController,
 * and TutorialBase ahead of the other tutorials, so a described base is registered before the type
 * that names it.
 */
#include "shell/tutorials/tutorials_types.h"

#include "engine/reflect/type_registry.h"
#include "shell/tutorials/minigame_tutorial_base.h"
#include "shell/tutorials/minigame_tutorial_controller.h"
#include "shell/tutorials/tutorial_base.h"
#include "shell/tutorials/tutorials_controller.h"
#include "shell/tutorials/tutorials_controller_base.h"

namespace TuffinWickley::Controllers {

void RegisterShellTutorialsTypes(engine::TypeRegistry& registry) {
  registry.Register<TutorialsControllerBase>();
  registry.Register<TutorialsController>();
  registry.Register<Tutorials::TutorialBase>();
  registry.Register<Tutorials::SimpleTutorial>();
  registry.Register<Tutorials::Minigames::MinigameTutorialBase>();
  registry.Register<Tutorials::Minigames::MinigameTutorialStub>();
  registry.Register<Tutorials::Minigames::MinigameTutorialController>();
}

}  // namespace TuffinWickley::Controllers
