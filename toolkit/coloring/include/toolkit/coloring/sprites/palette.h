#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/ref.h"
#include "engine/graphics/texture2d.h"
#include "engine/math/color.h"
#include "engine/math/vec3.h"

namespace Zarn::Fx::Sprites::Coloring {

// Up to 256 colours kept in a 256 x 1 ARGB32 texture (point filtered, no mipmaps), colour k at
// pixel k, for a shader to look areas up in. Every change is written to the texture at once.
//
// The texture is made in the object store with the palette and outlives it: whoever made the
// palette destroys it (ZarnColoring::CreatePalette records it with the coloring's own assets).
class Palette {
 public:
  static constexpr int kMaxColors = 256;

  // More than kMaxColors colours is std::out_of_range, before anything is made.
  explicit Palette(std::span<const engine::Color32> colors);
  virtual ~Palette() = default;
  Palette(Palette&&) = default;
  Palette& operator=(Palette&&) = default;

  engine::Texture2D* texture() const { return _texture.get(); }
  std::span<const engine::Color32> colors() const { return _colors; }

  // Hides every colour but colour 0: their alpha becomes 0.
  void Clear();
  // std::out_of_range outside the palette.
  void SetAlpha(int i, std::uint8_t alpha);
  // Every colour from index 1 on has alpha 255 (so also with one colour or none).
  bool IsFull() const;

 protected:
  Palette(std::span<const engine::Color32> colors, int textureHeight);
  // Writes the colours (bytes A, R, G, B from byte 4k), lets a subclass add its own bytes, and
  // loads the bytes into the texture.
  void Apply();
  virtual void WriteMore(std::span<std::uint8_t> /*rawData*/) const {}

 private:
  std::vector<engine::Color32> _colors;
  std::vector<std::uint8_t> _rawData;
  engine::Ref<engine::Texture2D> _texture;
};

// A palette that also keeps a point per colour, in a 256 x 2 texture. Nothing draws with it yet.
// Point k is written as the colour (x, y, z, 1) in bytes from 256 + 4k on, that is from pixel 64
// of the first row: with more than 64 colours the points overwrite colours from 64 on, and the
// second row stays zero.
class FillAmountPalette : public Palette {
 public:
  explicit FillAmountPalette(std::span<const engine::Color32> colors);

  // std::out_of_range outside the palette.
  void SetPosition(int i, engine::Vec3 p);
  std::span<const engine::Vec3> points() const { return _points; }

 protected:
  void WriteMore(std::span<std::uint8_t> rawData) const override;

 private:
  std::vector<engine::Vec3> _points;
};

}  // namespace Zarn::Fx::Sprites::Coloring
