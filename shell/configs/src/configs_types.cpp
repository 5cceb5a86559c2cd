/*
 * Describes the fields of the two configuration types to the engine's reflection and registers
 * both types, so that content can fill members the classes themselves expose read-only.
 */
#include "shell/configs/configs_types.h"

#include "engine/reflect/type_registry.h"
#include "shell/configs/build_info_config.h"
#include "shell/configs/scenes_config.h"

namespace TuffinWickley::Configs::Common {

void ScenesConfig::Describe(engine::TypeBuilder<ScenesConfig>& b) {
  b.field("_menuSceneReference", &ScenesConfig::_menuSceneReference)
      .field("_collectionsSceneReference", &ScenesConfig::_collectionsSceneReference)
      .field("_debuggingSceneReference", &ScenesConfig::_debuggingSceneReference);
}

void BuildInfoConfig::Describe(engine::TypeBuilder<BuildInfoConfig>& b) {
  // The record is a single field here; its own members are described with its type.
  b.field("_buildInfo", &BuildInfoConfig::_buildInfo);
}

void RegisterShellConfigsTypes(engine::TypeRegistry& registry) {
  registry.Register<ScenesConfig>();
  registry.Register<BuildInfoConfig>();
}

}  // namespace TuffinWickley::Configs::Common
