#pragma once

#include <cstdint>

namespace engine {

// How a texture's pixels are kept. The four-channel formats are stored as RGBA bytes (RGB24 with
// its alpha held at 255); Alpha8 and R8 keep one byte per pixel.
enum class TextureFormat : std::uint8_t { ARGB32, RGBA32, RGB24, Alpha8, R8 };

enum class FilterMode : std::uint8_t { Point, Bilinear };

// Clamp repeats the edge texel outside [0, 1]; Repeat wraps the coordinate.
enum class TextureWrapMode : std::uint8_t { Clamp, Repeat };

// Bytes per stored pixel: 4 or 1.
constexpr int BytesPerPixel(TextureFormat format) {
  return format == TextureFormat::Alpha8 || format == TextureFormat::R8 ? 1 : 4;
}

// The largest width or height a texture may have.
inline constexpr int kMaxTextureSize = 16384;

}  // namespace engine
