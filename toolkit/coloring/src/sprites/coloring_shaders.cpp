/*
 * Registers a shader that draws a picture of area numbers in the colours of a palette texture. The
 * main texture's alpha carries the number and picks a pixel in the palette's first row, so
 * recolouring an area means changing one palette pixel and leaving the picture alone.
 */
#include "toolkit/coloring/sprites/coloring_shaders.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/graphics/shader.h"

namespace Zarn::Fx::Sprites::Coloring::ColoringShaders {
namespace {

engine::Color PaletteSpriteFragment(const engine::FragIn& in,
                                    const engine::MaterialView& material) {
  const engine::PixelView& palette = material.Texture(kPalette);
  if (palette.empty()) return engine::kDiscard;
  const float number = material.Sample(kMainTex, in.uv).a * 255.0f;
  // The byte went through a division by 255, so 7 may come back as 6.9999; rounding restores it
  // where truncation would pick area 6.
  const int area = std::clamp(static_cast<int>(std::lround(number)), 0, 255);
  // The vertex colour and the material colour tint the result, and a palette alpha of 0 makes the
  // area invisible under alpha blending.
  return palette.GetPixel(area, 0) * in.color * material.GetColor(kColor);
}

}  // namespace

void Register() {
  engine::Shader shader;
  shader.name = std::string(kPaletteSprite);
  shader.fragment = &PaletteSpriteFragment;
  shader.blend = engine::BlendMode::Alpha;
  shader.properties = {engine::ShaderProperty::Texture("_MainTex"),
                       engine::ShaderProperty::ColorValue("_Color", engine::Color::white),
                       engine::ShaderProperty::Texture("_Palette", engine::DefaultTexture::Clear)};
  engine::Shader::Register(std::move(shader));
}

}  // namespace Zarn::Fx::Sprites::Coloring::ColoringShaders
