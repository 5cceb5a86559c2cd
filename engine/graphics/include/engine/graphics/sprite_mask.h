#pragma once

#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite.h"
#include "engine/reflect/type_builder.h"

namespace engine {

// Writes its sprite's shape into the stencil of the camera's target, where the sprite's alpha is
// above the cutoff; sprite renderers with a mask interaction then draw only inside (or only
// outside) the masks. A camera writes every mask it sees before it draws anything else, so a
// mask acts on the whole frame of that camera. Targets without a stencil (render textures of
// less than 24 depth bits) ignore masks.
class SpriteMask : public Renderer {
  ENGINE_COMPONENT(SpriteMask, "Engine.SpriteMask");

 public:
  static void Describe(TypeBuilder<SpriteMask>& b);

  Sprite* sprite() const { return _sprite.get(); }
  void SetSprite(Sprite* sprite) { _sprite = sprite; }
  float alphaCutoff() const { return _alphaCutoff; }
  void SetAlphaCutoff(float cutoff) { _alphaCutoff = cutoff; }

  Bounds bounds() const override;
  void Draw(DrawSink& sink) const override;
  bool isMask() const override { return true; }

 protected:
  const Material& defaultMaterial() const override;

 private:
  Ref<Sprite> _sprite;
  float _alphaCutoff = 0.2f;
};

}  // namespace engine
