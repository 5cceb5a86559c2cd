/*
 * Describes LayerMask to the reflection system as a named, one-field type.
 */
#include "engine/core/layer_mask.h"
#include "engine/reflect/type_builder.h"

namespace engine {

void LayerMask::Describe(TypeBuilder<LayerMask>& b) {
  b.name("Engine.LayerMask").field("value", &LayerMask::value);
}

}  // namespace engine
