/*
 * Scrolls the texture inside a sprite while the object stays in place. A horizontal offset,
 * counted in sprite widths, grows with time and goes to the x of a vector property on the
 * renderer's material.
 */
#include "toolkit/sprite_effects/sprite_uv_scroll.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/graphics/material.h"
#include "engine/graphics/sprite.h"
#include "engine/math/vec4.h"
#include "engine/reflect/type_builder.h"

namespace Zarn::Fx::Sprites {

void SpriteUVScroll::Describe(engine::TypeBuilder<SpriteUVScroll>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_worldVelocity", &SpriteUVScroll::_worldVelocity)
      .field("_offsetProperty", &SpriteUVScroll::_offsetProperty);
}

void SpriteUVScroll::Awake() { _sprite = GetComponent<engine::SpriteRenderer>(); }

void SpriteUVScroll::Update() {
  engine::SpriteRenderer* renderer = _sprite.get();
  const engine::Sprite* sprite = renderer != nullptr ? renderer->sprite() : nullptr;
  if (sprite == nullptr) return;  // nothing drawn, nothing to scroll
  // Extents are half sizes, hence the doubling. At width 4, a velocity of 2 shifts the texture by
  // half its width each second.
  const float width = 2.0f * sprite->bounds().extents.x;
  // Wrapping keeps the offset between -1 and 1, so it loses no precision over a long run.
  _texturePosition = std::fmod(
      _texturePosition + _worldVelocity / width * static_cast<float>(engine::Time::deltaTime()),
      1.0f);
  renderer->material().SetVector(_offsetProperty, engine::Vec4(_texturePosition, 0, 0, 0));
}

}  // namespace Zarn::Fx::Sprites
