/*
 * Puts the minigames' language state into the engine's context, where the controller's static
 * calls look it up.
 */
#include "shell/localization/localization_module.h"

#include "engine/loop/engine.h"
#include "localization_state.h"

namespace TuffinWickley::Controllers {

void LocalizationModule::Install(engine::Engine& engine) {
  engine.context().Emplace<detail::LocalizationControllerState>();
}

}  // namespace TuffinWickley::Controllers
