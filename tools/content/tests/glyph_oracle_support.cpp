/*
 * Works out what a picture made only of glyphs must look like and compares a painted texture with
 * it. Each expected pixel starts as the background and takes the glyphs in list order, with
 * coverage read from the default font's page; the comparison goes row by row from y = 0 and stops
 * at the first pixel out of tolerance. The engine's default font must exist by then, since it is
 * dereferenced.
 */
#include "glyph_oracle.h"

#include <cmath>
#include <string>

#include "engine/text/render/font.h"

namespace tuffin::content::testing {

engine::Color ExpectedGlyphPixel(const PictureDescription& picture, int x, int y) {
  engine::Color pixel = picture.background;
  engine::Font& font = *engine::Font::Default();
  for (const PictureShape& shape : picture.shapes) {
    const engine::Glyph& glyph = font.GetGlyph(shape.glyph, shape.fontSize, {shape.bold, false});
    // The shape's place is the bitmap's centre: at 60 with a width of 31 gives 44.5, which
    // std::round takes to 45.
    const int left = static_cast<int>(std::round(shape.at.x - glyph.width / 2.0f));
    const int bottom = static_cast<int>(std::round(shape.at.y - glyph.height / 2.0f));
    // A negative page has no bitmap to read, so it is tested before font.page() is called.
    if (glyph.page < 0 || x < left || x >= left + glyph.width || y < bottom ||
        y >= bottom + glyph.height) {
      continue;
    }
    const int pageX = static_cast<int>(std::round(glyph.uv.x * engine::Font::kPageSize));
    const int pageY = static_cast<int>(std::round(glyph.uv.y * engine::Font::kPageSize));
    const float coverage = font.page(glyph.page).GetPixel(pageX + x - left, pageY + y - bottom).a;
    const float a = shape.color.a * coverage;
    // Alpha blending, as every shape of a picture is drawn.
    pixel =
        engine::Color(shape.color.r * a + pixel.r * (1 - a), shape.color.g * a + pixel.g * (1 - a),
                      shape.color.b * a + pixel.b * (1 - a), a + pixel.a * (1 - a));
  }
  return pixel;
}

bool NearColor(engine::Color a, engine::Color b) {
  // Channels of 128 and 129 pass, 128 and 130 do not.
  constexpr float kTolerance = 1.5f / 255.0f;
  return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance &&
         std::abs(a.b - b.b) <= kTolerance && std::abs(a.a - b.a) <= kTolerance;
}

std::string FirstWrongGlyphPixel(const PictureDescription& picture,
                                 const engine::Texture2D& texture) {
  if (texture.width() != picture.width || texture.height() != picture.height) return "size";
  for (int y = 0; y < texture.height(); ++y) {
    for (int x = 0; x < texture.width(); ++x) {
      if (!NearColor(texture.GetPixel(x, y), ExpectedGlyphPixel(picture, x, y))) {
        return std::to_string(x) + ", " + std::to_string(y);
      }
    }
  }
  return "";
}

}  // namespace tuffin::content::testing
