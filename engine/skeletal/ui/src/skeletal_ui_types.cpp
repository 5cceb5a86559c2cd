/*
 * Adds SkeletalGraphic to the given registry, where it can be found by name.
 */
#include "engine/skeletal/ui/skeletal_ui_types.h"

#include "engine/reflect/type_registry.h"
#include "engine/skeletal/ui/skeletal_graphic.h"

namespace engine {

void RegisterEngineSkeletalUiTypes(TypeRegistry& registry) { registry.Register<SkeletalGraphic>(); }

}  // namespace engine
