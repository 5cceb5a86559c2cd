/*
 * Registers CameraAutoInjector, the one type this function hands to the registry.
 */
#include "shell/extensions/extensions_types.h"

#include "engine/reflect/type_registry.h"
#include "shell/extensions/camera_auto_injector.h"

namespace TuffinWickley::Extensions {

void RegisterShellExtensionsTypes(engine::TypeRegistry& registry) {
  registry.Register<CameraAutoInjector>();
}

}  // namespace TuffinWickley::Extensions
