#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sprite_renderer.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Fx::Sprites {

// Keeps its sliced or tiled sprite as large as the camera's orthographic view, with 0.05 units
// to spare on every side.
class VignetingSprite : public engine::Behaviour {
  ENGINE_COMPONENT(VignetingSprite, "Zarn.Fx.Sprites.VignetingSprite");

 public:
  static void Describe(engine::TypeBuilder<VignetingSprite>& b);

  engine::Ref<engine::Camera> vignetingCamera;

 private:
  void Awake();
  void Update();

  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
};

}  // namespace Zarn::Fx::Sprites
