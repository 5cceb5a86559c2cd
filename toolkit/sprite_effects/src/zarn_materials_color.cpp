/*
 * Writes one colour into a list of materials after every update, replacing whatever colour was set
 * on that property earlier in the frame.
 */
#include "toolkit/sprite_effects/zarn_materials_color.h"

#include "engine/reflect/type_builder.h"

namespace Zarn::Fx::Sprites {

void ZarnMaterialsColor::Describe(engine::TypeBuilder<ZarnMaterialsColor>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_color", &ZarnMaterialsColor::_color)
      .field("_materials", &ZarnMaterialsColor::_materials)
      .field("_colorPropertyName", &ZarnMaterialsColor::_colorPropertyName);
}

void ZarnMaterialsColor::AfterUpdate() {
  for (const engine::Ref<engine::Material>& material : _materials) {
    // Empty entries in the list are skipped, and the remaining materials still get the colour.
    if (material) material->SetColor(_colorPropertyName, _color);
  }
}

}  // namespace Zarn::Fx::Sprites
