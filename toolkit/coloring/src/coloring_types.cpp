/*
 * Makes the creation config known to the engine's reflection: RegisterToolkitColoringTypes enters
 * the type in the registry it is given, and Describe ties a name string to each private field.
 */
#include "toolkit/coloring/coloring_types.h"

#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_registry.h"
#include "toolkit/coloring/sprites/zarn_coloring_creation_config.h"

namespace Zarn::Fx::Sprites::Coloring {

void ZarnColoringCreationConfig::Describe(engine::TypeBuilder<ZarnColoringCreationConfig>& b) {
  // The strings are independent of the C++ names: renaming a member leaves the described name as
  // it was, and changing a string changes that name without any compile error.
  b.field("_contourColor", &ZarnColoringCreationConfig::_contourColor)
      .field("_downSampleRate", &ZarnColoringCreationConfig::_downSampleRate)
      .field("_expandAreas", &ZarnColoringCreationConfig::_expandAreas)
      .field("_collapsePaletteEps", &ZarnColoringCreationConfig::_collapsePaletteEps)
      .field("_majorColorLimit", &ZarnColoringCreationConfig::_majorColorLimit)
      .field("_squareLimit", &ZarnColoringCreationConfig::_squareLimit)
      .field("_alphaCutOff", &ZarnColoringCreationConfig::_alphaCutOff)
      .field("_importFolder", &ZarnColoringCreationConfig::_importFolder)
      .field("_importSearchPattern", &ZarnColoringCreationConfig::_importSearchPattern);
}

void RegisterToolkitColoringTypes(engine::TypeRegistry& registry) {
  registry.Register<ZarnColoringCreationConfig>();
}

}  // namespace Zarn::Fx::Sprites::Coloring
