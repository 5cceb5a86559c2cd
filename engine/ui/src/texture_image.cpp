/*
 * Draws a texture, or the part of it that uvRect selects, as a single quad filling the rectangle
 * in the graphic's color.
 */
#include "engine/ui/texture_image.h"

namespace engine {

void TextureImage::Describe(TypeBuilder<TextureImage>& b) {
  b.name("Engine.UI.TextureImage")
      .base<Graphic>()
      .field("texture", &TextureImage::_texture)
      .field("uvRect", &TextureImage::_uvRect);
}

void TextureImage::Draw(UiDrawContext& draw) const {
  draw.Begin(materialForRendering(), _texture.get());
  draw.AddQuad(draw.rect(), _uvRect, color());
}

}  // namespace engine
