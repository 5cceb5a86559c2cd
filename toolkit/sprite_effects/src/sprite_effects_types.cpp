/*
 * Hands the component classes of this toolkit to the engine's type registry in a single call. Each
 * class listed has a Describe function that gives its type name and, where it has any, the fields
 * exposed under string names. The classes come from three namespaces, Sprites, Fur and
 * Common::Sources, which is why the calls are qualified differently.
 */
#include "toolkit/sprite_effects/sprite_effects_types.h"

#include "engine/reflect/type_registry.h"
#include "toolkit/sprite_effects/background_horizontal_scroll.h"
#include "toolkit/sprite_effects/background_vertical_scroll.h"
#include "toolkit/sprite_effects/grass_sprites_pack_h.h"
#include "toolkit/sprite_effects/renderers_group.h"
#include "toolkit/sprite_effects/sprite_uv_scroll.h"
#include "toolkit/sprite_effects/vigneting_sprite.h"
#include "toolkit/sprite_effects/zarn_fur.h"
#include "toolkit/sprite_effects/zarn_materials_color.h"
#include "toolkit/sprite_effects/zarn_sprite_additional_jpg_texture.h"
#include "toolkit/sprite_effects/zarn_sprite_material_center.h"
#include "toolkit/sprite_effects/zarn_sprite_material_texture_transform.h"

namespace Zarn::Fx {

// A component added to this toolkit needs both its include above and a line here, since nothing in
// this function finds classes by itself.
void RegisterToolkitSpriteEffectsTypes(engine::TypeRegistry& registry) {
  registry.Register<Sprites::BackgroundHorizontalScroll>();
  registry.Register<Sprites::BackgroundVerticalScroll>();
  registry.Register<Sprites::SpriteUVScroll>();
  registry.Register<Sprites::VignetingSprite>();
  registry.Register<Sprites::GrassSpritesPackH>();
  registry.Register<Sprites::ZarnMaterialsColor>();
  registry.Register<Sprites::ZarnSpriteAdditionalJpgTexture>();
  registry.Register<Sprites::ZarnSpriteMaterialCenter>();
  registry.Register<Sprites::ZarnSpriteMaterialTextureTransform>();
  registry.Register<Fur::ZarnFur>();
  registry.Register<Common::Sources::RenderersGroup>();
}

}  // namespace Zarn::Fx
