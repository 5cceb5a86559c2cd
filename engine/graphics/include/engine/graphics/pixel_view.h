#pragma once

// Read access to a texture's pixels as plain data: what the rasterizer and its worker tiles sample.
// A view holds no engine object, only a pointer to the pixels, which must not change while the
// view is in use.

#include <cmath>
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
    const int x = ToIndex(std::floor(uv.x * static_cast<float>(width)));
    const int y = ToIndex(std::floor(uv.y * static_cast<float>(height)));
    return Texel(WrapX(x), WrapY(y));
  }

  // Texel centres sit at (i + 0.5) / size: the four nearest are blended by the distance to them,
  // so inside a region of equal texels the result is exactly their value.
  Color SampleBilinear(Vec2 uv) const {
    if (empty()) return Color::clear;
    const float fx = uv.x * static_cast<float>(width) - 0.5f;
    const float fy = uv.y * static_cast<float>(height) - 0.5f;
    const float x0f = std::floor(fx);
    const float y0f = std::floor(fy);
    const float tx = fx - x0f;
    const float ty = fy - y0f;
    const int x0 = ToIndex(x0f);
    const int y0 = ToIndex(y0f);
    const int xa = WrapX(x0);
    const int xb = WrapX(x0 + 1);
    const int ya = WrapY(y0);
    const int yb = WrapY(y0 + 1);
    const Color bottom = Color::LerpUnclamped(Texel(xa, ya), Texel(xb, ya), tx);
    const Color top = Color::LerpUnclamped(Texel(xa, yb), Texel(xb, yb), tx);
    return Color::LerpUnclamped(bottom, top, ty);
  }

  Color Sample(Vec2 uv) const {
    return filter == FilterMode::Point ? SamplePoint(uv) : SampleBilinear(uv);
  }

 private:
  // A whole float as an index; far-away and NaN coordinates stay in a range that wraps safely.
  static int ToIndex(float whole) {
    constexpr float kLimit = 1 << 30;
    if (!(whole > -kLimit)) return whole != whole ? 0 : -(1 << 30);
    if (whole > kLimit) return 1 << 30;
    return static_cast<int>(whole);
  }

  int Wrap(int i, int size) const {
    if (wrap == TextureWrapMode::Repeat) {
      const int r = i % size;
      return r < 0 ? r + size : r;
    }
    return i < 0 ? 0 : (i >= size ? size - 1 : i);
  }
};

}  // namespace engine
