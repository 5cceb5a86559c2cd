#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/bounds_int.h"
#include "engine/math/color.h"
#include "framework/services/core/range_float.h"
#include "toolkit/images/color_weight.h"

namespace engine {
class Texture;
class Texture2D;
}  // namespace engine

namespace Zarn::Fx::Sprites {

// A width x height grid of float colours for the image-authoring tools. Pixel (x, y) is the
// texture pixel (x, y) it was read from or is written to: x to the right, y in the texture's own
// row order (row 0 at the bottom). Colours are nominally 0..1 and never clamped here. A new image
// is (0, 0, 0, 0) everywhere.
//
// Images are values: the operations that make another image return it and leave this one alone.
class RGBAImage {
 public:
  // The largest side and the most pixels an image may have; larger sizes throw
  // std::out_of_range, as do negative ones. 0 is allowed and gives an empty image.
  static constexpr int kMaxSide = 16384;
  static constexpr std::int64_t kMaxPixels = std::int64_t{8192} * 8192;

  RGBAImage(int width, int height);
  // A copy of every pixel of the texture (a render texture without storage reads clear).
  explicit RGBAImage(const engine::Texture& texture);
  // Decodes PNG or JPG bytes with the engine's codec. Bytes it cannot decode (not a picture,
  // damaged, or beyond the codec's size limits) throw ImageDecodeError, with the reason logged.
  explicit RGBAImage(std::span<const std::uint8_t> pngBytes);

  int width() const { return _width; }
  int height() const { return _height; }

  // Direct access to one pixel; outside the grid throws std::out_of_range.
  engine::Color operator()(int x, int y) const { return _pixels[IndexOf(x, y)]; }
  engine::Color& operator()(int x, int y) { return _pixels[IndexOf(x, y)]; }

  // Adds the part of row y that the normalised x range covers to `result`: the columns between
  // the range's ends at `weight`, the end columns at the fraction they cover. Columns and rows
  // outside the image count as `defaultColor`.
  void AddRowColors(Core::RangeFloat xRangeN, int y, float weight, engine::Color defaultColor,
                    ColorWeight& result) const;
  // The weighted average colour of the rectangle given as fractions of the width and height.
  engine::Color CalcAreaColor(Core::RangeFloat xRangeN, Core::RangeFloat yRangeN,
                              engine::Color defaultColor) const;

  // Area-weighted down-sampling to (width / level) x (height / level); a level below 2 gives
  // an equal copy.
  RGBAImage DownSample(int level, engine::Color defaultColor) const;
  // The same size rule, each result pixel copying its nearest source pixel (rounded half to
  // even), so both edges of the source are kept; a level below 2 gives an equal copy.
  RGBAImage DownSampleNearestNeighbour(int level) const;
  // Area-weighted to any size, larger or smaller.
  RGBAImage Resize(int newWidth, int newHeight, engine::Color defaultColor) const;
  // The w x h part from (x, y); what lies outside the image is `defaultColor`.
  RGBAImage Crop(int x, int y, int w, int h, engine::Color defaultColor) const;
  // Each pixel counted twice, its four edge neighbours once each, over 6.
  RGBAImage SimpleBlur(engine::Color defaultColor) const;
  // The image (or with `crop` only its part whose alpha is at least `alphaCutoff`) surrounded by
  // `padding` pixels on every side, read as `defaultColor` beyond the source. `bounds` gets the
  // covered box: its position, and as size the last covered pixel minus the position (one less
  // than the pixel count). A result of negative size throws TransparentImageException and leaves
  // `bounds` alone.
  RGBAImage SetTransparentPaddings(int padding, float alphaCutoff, engine::Color defaultColor,
                                   bool crop, engine::BoundsInt& bounds) const;

  // In place: each alpha a becomes 1 - (1 - a)^2, the colour channels stay.
  void SquareAlphaFilter();

  // A new ARGB32 texture without mipmaps holding the pixels, owned by the caller (Destroy it).
  // An empty image has no texture (std::invalid_argument).
  engine::Texture2D& ToTexture() const;
  // PNG or JPG bytes of that texture (made and freed inside); empty, logged, when encoding fails.
  std::vector<std::uint8_t> EncodeToPNG() const;
  std::vector<std::uint8_t> EncodeToJPG(int quality) const;

  // Row by row from y = 0, x ascending; GetPixels32 rounds each channel to a byte the engine's
  // way (clamped, halves to even).
  std::vector<engine::Color32> GetPixels32() const;
  std::vector<engine::Color> GetPixels() const { return _pixels; }

 private:
  std::size_t IndexOf(int x, int y) const;
  // The pixel, or `defaultColor` outside the image.
  engine::Color GetPixel(int x, int y, engine::Color defaultColor) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return defaultColor;
    return _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                   static_cast<std::size_t>(x)];
  }
  void FillFromTexture(const engine::Texture& texture);

  int _width = 0;
  int _height = 0;
  std::vector<engine::Color> _pixels;
};

}  // namespace Zarn::Fx::Sprites
