#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/graphics/pixel_view.h"
#include "engine/graphics/texture_format.h"
#include "engine/math/color.h"

namespace engine {

// Base of every texture: a width x height grid of pixels kept in main memory, row 0 at the
// bottom (y grows upwards, as texture coordinates do). Texture coordinates (u, v) run from 0 to
// 1 across the whole texture; texel (x, y) covers [x, x + 1) / width by [y, y + 1) / height.
// Main thread only; worker jobs get a PixelView.
class Texture : public Object {
 public:
  int width() const { return _width; }
  int height() const { return _height; }
  TextureFormat format() const { return _format; }

  FilterMode filterMode() const { return _filterMode; }
  void SetFilterMode(FilterMode mode) { _filterMode = mode; }
  TextureWrapMode wrapMode() const { return _wrapMode; }
  void SetWrapMode(TextureWrapMode mode) { _wrapMode = mode; }

  // Counts the changes made to the pixels (Apply, rendering, copies, decoding).
  std::uint64_t version() const { return _version; }

  // The pixels for sampling, with this texture's filter and wrap modes. A texture without
  // storage (a render texture that was released) gives an empty view, which samples as clear.
  PixelView pixels() const {
    return {
        _bytes.empty() ? nullptr : _bytes.data(), _width, _height, _format, _filterMode, _wrapMode};
  }

  // The texel at (x, y); coordinates outside are clamped or wrapped by the wrap mode.
  Color GetPixel(int x, int y) const { return pixels().GetPixel(x, y); }
  // Bilinear, whatever the filter mode, sampled at (u * width - 0.5, v * height - 0.5) in texels.
  Color GetPixelBilinear(float u, float v) const { return pixels().SampleBilinear({u, v}); }

  std::string_view typeName() const override { return "Texture"; }

  // The stored bytes (RGBA or one byte per pixel, rows from the bottom). For code that moves
  // pixels in bulk: the codecs, copies and the rasterizer.
  const std::vector<std::uint8_t>& storage() const { return _bytes; }
  std::vector<std::uint8_t>& mutableStorage() {
    ++_version;
    return _bytes;
  }

 protected:
  // Sizes must lie in 1 .. kMaxTextureSize (std::invalid_argument).
  Texture(std::string name, int width, int height, TextureFormat format);
  Texture(const Texture& other) = default;

  // Gives the texture a new size and format; the pixels are allocated (zero) when `allocate`.
  void Reshape(int width, int height, TextureFormat format, bool allocate);
  // Takes over pixels made elsewhere (a decoded picture), in the storage layout of `format`.
  void TakePixels(int width, int height, TextureFormat format, std::vector<std::uint8_t> bytes);
  void ReleaseStorage();
  void Touch() { ++_version; }

  static void CheckSize(int width, int height);

 private:
  int _width = 0;
  int _height = 0;
  TextureFormat _format = TextureFormat::RGBA32;
  FilterMode _filterMode = FilterMode::Bilinear;
  TextureWrapMode _wrapMode = TextureWrapMode::Clamp;
  std::uint64_t _version = 0;
  std::vector<std::uint8_t> _bytes;
};

}  // namespace engine
