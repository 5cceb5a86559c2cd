/*
 * Registers SpeakingParams and TuffinController with whichever registry the caller passes; the
 * controller tests and the module installer both use it.
 */
#include "minigames/framework/tuffin/tuffin_types.h"

#include "engine/reflect/type_registry.h"
#include "minigames/framework/tuffin/tuffin_controller.h"

namespace TuffinWickley::Minigames {

void RegisterFrameworkTuffinTypes(engine::TypeRegistry& registry) {
  registry.Register<Components::SpeakingParams>();
  registry.Register<Components::TuffinController>();
}

}  // namespace TuffinWickley::Minigames
