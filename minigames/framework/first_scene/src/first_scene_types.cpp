/*
 * Registers the first scene's audio config and its two controllers in one call, so that an engine
 * holding this registry can build scene content that names them; it has to run before such content
 * is opened.
 */
#include "minigames/framework/first_scene/first_scene_types.h"

#include "engine/reflect/type_registry.h"
#include "minigames/framework/first_scene/initialization_scene_controller.h"
#include "minigames/framework/first_scene/offer_audio_config.h"
#include "minigames/framework/first_scene/offer_scene_controller.h"

namespace TuffinWickley::Minigames {

void RegisterFrameworkFirstSceneTypes(engine::TypeRegistry& registry) {
  registry.Register<Initialization::OfferAudioConfig>();
  registry.Register<Initialization::OfferSceneController>();
  registry.Register<Initialization::InitializationSceneController>();
}

}  // namespace TuffinWickley::Minigames
