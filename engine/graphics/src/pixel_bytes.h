#pragma once

// Conversions between colours and a texture's stored bytes, shared by textures, copies, codecs
// and the rasterizer.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/graphics/texture_format.h"
#include "engine/math/color.h"

namespace engine {

// A channel in [0, 1] as a byte, rounded to nearest; NaN and below 0 give 0. The rasterizer's
// per-pixel conversion (Color32's halves-to-even rounding is kept for the texture API).
inline std::uint8_t FastByte(float channel) {
  if (!(channel > 0.0f)) return 0;
  if (channel >= 1.0f) return 255;
  return static_cast<std::uint8_t>(channel * 255.0f + 0.5f);
}

inline Color LoadColor(const std::uint8_t* pixel, TextureFormat format) {
  constexpr float kScale = 1.0f / 255.0f;
  switch (format) {
    case TextureFormat::Alpha8:
      return {0.0f, 0.0f, 0.0f, static_cast<float>(pixel[0]) * kScale};
    case TextureFormat::R8:
      return {static_cast<float>(pixel[0]) * kScale, 0.0f, 0.0f, 1.0f};
    default:
      return {static_cast<float>(pixel[0]) * kScale, static_cast<float>(pixel[1]) * kScale,
              static_cast<float>(pixel[2]) * kScale, static_cast<float>(pixel[3]) * kScale};
  }
}

inline void StoreBytes(std::uint8_t* pixel, TextureFormat format, std::uint8_t r, std::uint8_t g,
                       std::uint8_t b, std::uint8_t a) {
  switch (format) {
    case TextureFormat::Alpha8:
      pixel[0] = a;
      return;
    case TextureFormat::R8:
      pixel[0] = r;
      return;
    case TextureFormat::RGB24:
      a = 255;
      break;
    default:
      break;
  }
  pixel[0] = r;
  pixel[1] = g;
  pixel[2] = b;
  pixel[3] = a;
}

// The rasterizer's store (nearest rounding).
inline void StoreColor(std::uint8_t* pixel, TextureFormat format, Color color) {
  StoreBytes(pixel, format, FastByte(color.r), FastByte(color.g), FastByte(color.b),
             FastByte(color.a));
}

// The texture API's store: Color32's rounding, halves to even.
inline void StoreColorExact(std::uint8_t* pixel, TextureFormat format, Color color) {
  const Color32 c(color);
  StoreBytes(pixel, format, c.r, c.g, c.b, c.a);
}

inline void StoreColor32(std::uint8_t* pixel, TextureFormat format, Color32 c) {
  StoreBytes(pixel, format, c.r, c.g, c.b, c.a);
}

inline Color32 LoadColor32(const std::uint8_t* pixel, TextureFormat format) {
  switch (format) {
    case TextureFormat::Alpha8:
      return {0, 0, 0, pixel[0]};
    case TextureFormat::R8:
      return {pixel[0], 0, 0, 255};
    default:
      return {pixel[0], pixel[1], pixel[2], pixel[3]};
  }
}

// Fills `count` pixels with one colour by doubling copies (memset speed for any pattern).
inline void FillPixels(std::uint8_t* pixels, std::size_t count, TextureFormat format, Color color) {
  if (count == 0) return;
  const std::size_t size = static_cast<std::size_t>(BytesPerPixel(format));
  StoreColor(pixels, format, color);
  const std::size_t total = count * size;
  std::size_t filled = size;
  while (filled < total) {
    const std::size_t chunk = filled < total - filled ? filled : total - filled;
    std::memcpy(pixels + filled, pixels, chunk);
    filled += chunk;
  }
}

}  // namespace engine
