#pragma once

#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/graphics/texture.h"
#include "engine/math/rect.h"
#include "engine/ui/graphic.h"

namespace engine {

// A whole texture (or the part uvRect names, in texture coordinates) stretched over the rect,
// tinted by the colour: pictures made at run time, render textures.
class TextureImage : public Graphic {
  ENGINE_COMPONENT(TextureImage, "Engine.UI.TextureImage");

 public:
  TextureImage() = default;
  TextureImage(const TextureImage& other) = default;
  static void Describe(TypeBuilder<TextureImage>& b);

  Texture* texture() const { return _texture.get(); }
  void SetTexture(Texture* texture) { _texture = Ref<Texture>(texture); }
  Rect uvRect() const { return _uvRect; }
  void SetUvRect(Rect uv) { _uvRect = uv; }

  void Draw(UiDrawContext& draw) const override;

 private:
  Ref<Texture> _texture;
  Rect _uvRect{0, 0, 1, 1};
};

}  // namespace engine
