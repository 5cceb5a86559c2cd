#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/graphics/texture.h"
#include "engine/math/rect.h"

namespace engine {

// A texture whose pixels code reads and writes. There is no graphics card: writes are visible to
// sampling at once, and Apply only marks a version, as uploads would. New pixels are zero
// (transparent black). Mipmaps are not kept; `mipChain` is accepted for the callers that pass it.
//
// Colours convert to the format's bytes: each channel clamped to [0, 1], times 255, rounded to
// the nearest byte with halves to even. RGB24 keeps alpha at 255, Alpha8 keeps only alpha and
// R8 only red (they read back as (0, 0, 0, a) and (r, 0, 0, 1)).
class Texture2D : public Texture {
 public:
  // Sizes must lie in 1 .. kMaxTextureSize (std::invalid_argument).
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32,
            bool mipChain = false);
  Texture2D(const Texture2D& other) = default;

  int mipmapCount() const { return 1; }

  // Writes outside the texture are ignored.
  void SetPixel(int x, int y, Color color);
  // Row by row from the bottom, width x height values; a span of another length is refused
  // (logged) and nothing changes. The block forms write the block at (x, y) of that size,
  // which must lie inside the texture.
  void SetPixels(std::span<const Color> colors);
  void SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);
  void SetPixels32(std::span<const Color32> colors);
  std::vector<Color> GetPixels() const;
  std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
  std::vector<Color32> GetPixels32() const;

  // The pixels in the format's own byte layout: A, R, G, B for ARGB32; R, G, B, A for RGBA32;
  // R, G, B for RGB24; one byte for Alpha8 and R8. A buffer of the wrong size is refused (logged).
  bool SetRawData(std::span<const std::uint8_t> bytes);
  std::vector<std::uint8_t> GetRawData() const;

  // Copies the rectangle `source` of the active render target (RenderTexture::active, or the
  // screen when none is active) to (destX, destY). Parts outside either texture are skipped.
  void ReadPixels(const Rect& source, int destX, int destY);

  // Marks the pixels as changed (the version goes up).
  void Apply() { Touch(); }

  // A new size (and format); the pixels become zero. Sizes as for the constructor.
  void Reinitialize(int width, int height, TextureFormat format);
  void Reinitialize(int width, int height) { Reinitialize(width, height, format()); }

  std::string_view typeName() const override { return "Texture2D"; }

 private:
  friend class ImageCodec;  // a decoded picture replaces the pixels whole
  void Replace(int width, int height, TextureFormat format, std::vector<std::uint8_t> bytes) {
    TakePixels(width, height, format, std::move(bytes));
  }
};

}  // namespace engine
