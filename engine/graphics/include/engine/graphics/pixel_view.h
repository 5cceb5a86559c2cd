#pragma once

// Read access to a texture's pixels as plain data: what the rasterizer and its worker tiles sample.
// A view holds no engine object, only a pointer to the pixels, which must not change while the
// view is in use.

#include <cstddef>
#include <cstdint>

#include "engine/graphics/texture_format.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"

namespace engine {

struct PixelView {
  const std::uint8_t* data = nullptr;  // row 0 is the bottom row; null samples as clear
  int width = 0;
  int height = 0;
  TextureFormat format = TextureFormat::RGBA32;
  FilterMode filter = FilterMode::Bilinear;
  TextureWrapMode wrap = TextureWrapMode::Clamp;

  bool empty() const { return data == nullptr || width <= 0 || height <= 0; }

  // The stored texel at (x, y), which must lie inside. Alpha8 reads as (0, 0, 0, a), R8 as
  // (r, 0, 0, 1).
  Color Texel(int x, int y) const {
    const std::size_t index =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    constexpr float kScale = 1.0f / 255.0f;
    switch (format) {
      case TextureFormat::Alpha8:
        return {0.0f, 0.0f, 0.0f, static_cast<float>(data[index]) * kScale};
      case TextureFormat::R8:
        return {static_cast<float>(data[index]) * kScale, 0.0f, 0.0f, 1.0f};
      default: {
        const std::uint8_t* p = data + index * 4;
        return {static_cast<float>(p[0]) * kScale, static_cast<float>(p[1]) * kScale,
                static_cast<float>(p[2]) * kScale, static_cast<float>(p[3]) * kScale};
      }
    }
  }

  // Integer texel coordinates folded into the texture by the wrap mode.
  int WrapX(int x) const { return Wrap(x, width); }
  int WrapY(int y) const { return Wrap(y, height); }

  // The texel at (x, y) with the wrap mode applied to coordinates outside.
  Color GetPixel(int x, int y) const {
    if (empty()) return Color::clear;
    return Texel(WrapX(x), WrapY(y));
  }

  // The texel holding the point (u, v).
  Color SamplePoint(Vec2 uv) const {
    if (empty()) return Color::clear;
    const int x = FloorIndex(uv.x * static_cast<float>(width));
    const int y = FloorIndex(uv.y * static_cast<float>(height));
    return Texel(WrapX(x), WrapY(y));
  }

  // Texel centres sit at (i + 0.5) / size: the four nearest are blended by the distance to them,
  // so inside a region of equal texels the result is exactly their value.
  Color SampleBilinear(Vec2 uv) const {
    if (empty()) return Color::clear;
    const float fx = uv.x * static_cast<float>(width) - 0.5f;
    const float fy = uv.y * static_cast<float>(height) - 0.5f;
    const int x0 = FloorIndex(fx);
    const int y0 = FloorIndex(fy);
    const float tx = fx - static_cast<float>(x0);
    const float ty = fy - static_cast<float>(y0);
    const std::size_t row0 = static_cast<std::size_t>(WrapY(y0)) * static_cast<std::size_t>(width);
    const std::size_t row1 =
        static_cast<std::size_t>(WrapY(y0 + 1)) * static_cast<std::size_t>(width);
    const std::size_t xa = static_cast<std::size_t>(WrapX(x0));
    const std::size_t xb = static_cast<std::size_t>(WrapX(x0 + 1));
    constexpr float kScale = 1.0f / 255.0f;
    // Blended in byte units, then scaled: equal texels give exactly what Texel gives.
    const auto blend = [tx, ty](float a, float b, float c, float d) {
      const float bottom = a + (b - a) * tx;
      const float top = c + (d - c) * tx;
      return (bottom + (top - bottom) * ty) * kScale;
    };
    if (format == TextureFormat::Alpha8 || format == TextureFormat::R8) {
      const float value = blend(data[row0 + xa], data[row0 + xb], data[row1 + xa], data[row1 + xb]);
      return format == TextureFormat::Alpha8 ? Color(0.0f, 0.0f, 0.0f, value)
                                             : Color(value, 0.0f, 0.0f, 1.0f);
    }
    const std::uint8_t* p00 = data + (row0 + xa) * 4;
    const std::uint8_t* p10 = data + (row0 + xb) * 4;
    const std::uint8_t* p01 = data + (row1 + xa) * 4;
    const std::uint8_t* p11 = data + (row1 + xb) * 4;
    return {blend(p00[0], p10[0], p01[0], p11[0]), blend(p00[1], p10[1], p01[1], p11[1]),
            blend(p00[2], p10[2], p01[2], p11[2]), blend(p00[3], p10[3], p01[3], p11[3])};
  }

  Color Sample(Vec2 uv) const {
    return filter == FilterMode::Point ? SamplePoint(uv) : SampleBilinear(uv);
  }

  // floor(value) as an index; far-away and NaN coordinates stay in a range that wraps safely.
  // Public for the rasterizer's span sampling, which does the same arithmetic.
  static int FloorIndex(float value) {
    constexpr float kLimit = 1 << 30;
    if (!(value > -kLimit)) return value != value ? 0 : -(1 << 30);
    if (value > kLimit) return 1 << 30;
    const int truncated = static_cast<int>(value);
    return value < static_cast<float>(truncated) ? truncated - 1 : truncated;
  }

  // An index folded into [0, size) by the wrap mode.
  int Wrap(int i, int size) const {
    if (static_cast<unsigned>(i) < static_cast<unsigned>(size)) return i;  // the usual case
    if (wrap == TextureWrapMode::Repeat) {
      const int r = i % size;
      return r < 0 ? r + size : r;
    }
    return i < 0 ? 0 : size - 1;
  }
};

}  // namespace engine
