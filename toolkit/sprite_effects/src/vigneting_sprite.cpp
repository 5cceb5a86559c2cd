/*
 * Resizes a sprite on every update to slightly more than the view of an orthographic camera, so it
 * follows changes of zoom and aspect.
 */
#include "toolkit/sprite_effects/vigneting_sprite.h"

#include <string>

#include "engine/reflect/type_builder.h"

namespace Zarn::Fx::Sprites {

void VignetingSprite::Describe(engine::TypeBuilder<VignetingSprite>& b) {
  b.name(std::string(kEngineTypeName)).field("vignetingCamera", &VignetingSprite::vignetingCamera);
}

void VignetingSprite::Awake() { _spriteRenderer = GetComponent<engine::SpriteRenderer>(); }

void VignetingSprite::Update() {
  const engine::Camera* camera = vignetingCamera.get();
  engine::SpriteRenderer* renderer = _spriteRenderer.get();
  if (camera == nullptr || renderer == nullptr) return;
  // orthographicSize is half the view height: 5 with an aspect of 2 gives a sprite of 20.1 by
  // 10.1.
  const float height = 2.0f * camera->orthographicSize();
  renderer->SetSize({height * camera->aspect() + 0.1f, height + 0.1f});
}

}  // namespace Zarn::Fx::Sprites
