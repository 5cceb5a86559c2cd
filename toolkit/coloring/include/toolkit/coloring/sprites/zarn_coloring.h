#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/texture2d.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "toolkit/coloring/sprites/palette.h"
#include "toolkit/coloring/sprites/zarn_coloring_area.h"

namespace Zarn::Fx::Sprites::Coloring {

// A tap-to-reveal coloring picture: one area number per pixel and a colour per area. Pixel
// (x, y) is byte y * width + x, row 0 at the bottom in texture order; area 0 is no area, never
// revealed nor hit.
//
// The textures and sprites it makes are recorded and live until DestroyCreatedAssets (or its
// immediate form), whoever asked for them.
class ZarnColoring : public engine::Object {
 public:
  explicit ZarnColoring(std::string name = "ZarnColoring");

  std::int32_t width() const { return _width; }
  std::int32_t height() const { return _height; }
  std::int32_t bpp() const { return _bpp; }
  std::span<const std::uint8_t> pixels() const { return _pixels; }
  std::span<const ZarnColoringArea> areas() const { return _areas; }

  // Stores the picture: `pixels` holds width x height area numbers, pixel (x, y) at
  // y * width + x, of which the low 8 bits are kept; `colors` gives area i its colour. 256 or
  // more colours cannot be numbered by a byte, and a pixel count that is not width x height (or a
  // size beyond the picture limit) cannot be the picture: both are std::out_of_range and leave
  // the coloring as it was.
  void SetImage(std::int32_t width, std::int32_t height, std::span<const std::int32_t> pixels,
                std::span<const engine::Color> colors);

  // A palette of the area colours in 8 bits (clamped, rounded halves to even), area order; its
  // texture is recorded. More than 256 areas are std::out_of_range.
  Palette CreatePalette();
  // A 256 x 1 ARGB32 texture (point filtered) with area i's colour at pixel i, the rest zero.
  engine::Texture2D& CreatePaletteTexture();
  // A sprite over an Alpha8 texture holding the area numbers (point filtered), the whole picture,
  // pivot in the middle, 100 pixels per unit.
  engine::Sprite& CreateCreateIndexedSprite();
  // The same over an ARGB32 texture of each pixel's area colour. A pixel number without an area
  // is std::out_of_range.
  engine::Sprite& CreateFullColorSprite();

  // Destroys every recorded texture, then every recorded sprite, at the next phase boundary (or
  // at once), and forgets them.
  void DestroyCreatedAssets();
  void DestroyCreatedAssetsImmediate();

  // The area under a point of the sprite's local space: the pixel
  // (trunc(|x * 100 + width / 2|), trunc(|y * 100 + height / 2|)), with the halves in whole
  // pixels, so a point just left of or below the picture reads the pixel by that edge. A point
  // whose pixel lies off the picture, on area 0 or on a number without an area has none (nullptr).
  const ZarnColoringArea* GetArea(engine::Vec2 localSpritePoint) const;

  std::string_view typeName() const override { return "ZarnColoring"; }

 private:
  engine::Texture2D& RecordTexture(engine::Texture2D& texture);
  engine::Sprite& SpriteOver(engine::Texture2D& texture);
  std::vector<engine::Color32> AreaColors32() const;

  std::int32_t _width = 512;
  std::int32_t _height = 512;
  std::int32_t _bpp = 4;
  std::vector<std::uint8_t> _pixels;
  std::vector<ZarnColoringArea> _areas;
  std::vector<engine::Ref<engine::Sprite>> _createdSprites;
  std::vector<engine::Ref<engine::Texture2D>> _createdTextures;
};

}  // namespace Zarn::Fx::Sprites::Coloring
