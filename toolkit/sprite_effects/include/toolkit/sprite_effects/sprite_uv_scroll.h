#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/graphics/sprite_renderer.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Fx::Sprites {

// Scrolls the texture of its own sprite: each frame the texture offset advances by WorldVelocity
// sprite widths per sprite width travelled, kept in [0, 1), and goes to the material instance's
// vector property (offset, 0, 0, 0). SpriteEffectsShaders::kUVScroll draws the scroll.
class SpriteUVScroll : public engine::Behaviour {
  ENGINE_COMPONENT(SpriteUVScroll, "Zarn.Fx.Sprites.SpriteUVScroll");

 public:
  static void Describe(engine::TypeBuilder<SpriteUVScroll>& b);

  // The texture's speed in the sprite's own units per second.
  float WorldVelocity() const { return _worldVelocity; }
  void SetWorldVelocity(float velocity) { _worldVelocity = velocity; }
  const std::string& offsetProperty() const { return _offsetProperty; }
  void SetOffsetProperty(std::string name) { _offsetProperty = std::move(name); }

  float texturePosition() const { return _texturePosition; }

 private:
  void Awake();
  void Update();

  float _worldVelocity = 1.0f;
  std::string _offsetProperty = "_UVOffset";
  engine::Ref<engine::SpriteRenderer> _sprite;
  float _texturePosition = 0.0f;
};

}  // namespace Zarn::Fx::Sprites
