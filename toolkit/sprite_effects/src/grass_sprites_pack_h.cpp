/*
 * Stores the height of each sprite below it, as a fraction between two limits taken from the
 * sprite's material, in the blue channel of the sprite's colour. In editor mode this is repeated
 * after every update while _applyOnUpdate is set; otherwise it happens only when Apply is called.
 */
#include "toolkit/sprite_effects/grass_sprites_pack_h.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/material.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/platform/application.h"
#include "engine/reflect/type_builder.h"

namespace Zarn::Fx::Sprites {

void GrassSpritesPackH::Describe(engine::TypeBuilder<GrassSpritesPackH>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_heightMin", &GrassSpritesPackH::_heightMin)
      .field("_heightMax", &GrassSpritesPackH::_heightMax)
      .field("_applyOnUpdate", &GrassSpritesPackH::_applyOnUpdate);
}

void GrassSpritesPackH::AfterUpdate() {
  if (engine::Application::inEditorMode() && _applyOnUpdate) Apply();
}

void GrassSpritesPackH::Apply() {
  for (engine::SpriteRenderer* sprite : GetComponentsInChildren<engine::SpriteRenderer>(false)) {
    // Sprites whose material lacks either limit are skipped and keep their colour.
    const engine::Material* material = sprite->sharedMaterial();
    if (material == nullptr || !material->HasProperty(_heightMin) ||
        !material->HasProperty(_heightMax)) {
      continue;
    }
    const float min = material->GetFloat(_heightMin);
    const float max = material->GetFloat(_heightMax);
    engine::Color color = sprite->color();
    // Limits of 2 and 6 give a sprite at y = 3 the value 0.25. Nothing is clamped here: y = 8
    // gives 1.5.
    color.b = (sprite->transform().position().y - min) / (max - min);
    sprite->SetColor(color);
  }
}

}  // namespace Zarn::Fx::Sprites
