// Cropping, padding and blurring.
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "toolkit/images/image_errors.h"
#include "toolkit/images/rgba_image.h"

namespace Zarn::Fx::Sprites {

// The corner may be negative or past the edges, since GetPixel answers for such positions; only w
// and h are checked, by the constructor of the result.
RGBAImage RGBAImage::Crop(int x, int y, int w, int h, engine::Color defaultColor) const {
  RGBAImage result(w, h);
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) result(c, r) = GetPixel(x + c, y + r, defaultColor);
  }
  return result;
}

RGBAImage RGBAImage::SimpleBlur(engine::Color defaultColor) const {
  RGBAImage result(_width, _height);
  for (int y = 0; y < _height; ++y) {
    for (int x = 0; x < _width; ++x) {
      engine::Color sum = engine::Color::clear;
      for (int i = -1; i <= 1; ++i) {
        // At i = 0 both terms read the centre pixel, which is how it gets counted twice. The three
        // passes make six reads, hence the division by 6.
        sum += GetPixel(x, y + i, defaultColor) + GetPixel(x + i, y, defaultColor);
      }
      result(x, y) = sum / 6.0f;
    }
  }
  return result;
}

RGBAImage RGBAImage::SetTransparentPaddings(int padding, float alphaCutoff,
                                            engine::Color defaultColor, bool crop,
                                            engine::BoundsInt& bounds) const {
  // The corners are inclusive, so a box one pixel wide has minX equal to maxX.
  int minX = 0;
  int minY = 0;
  int maxX = _width - 1;
  int maxY = _height - 1;
  if (crop) {
    // Starting crossed over, so that without an opaque pixel the size comes out as
    // (2 - width) x (2 - height).
    minX = _width - 1;
    minY = _height - 1;
    maxX = 0;
    maxY = 0;
    for (int y = 0; y < _height; ++y) {
      for (int x = 0; x < _width; ++x) {
        if (GetPixel(x, y, engine::Color::clear).a >= alphaCutoff) {
          minX = std::min(minX, x);
          minY = std::min(minY, y);
          maxX = std::max(maxX, x);
          maxY = std::max(maxY, y);
        }
      }
    }
  }
  // Computed in 64 bits because a large padding would overflow an int. One opaque pixel with
  // padding 2 gives 0 + 1 + 4 = 5; a clear image 512 wide with padding 32 gives 0 - 511 + 1 + 64 =
  // -446 and throws.
  const std::int64_t width = std::int64_t{maxX} - minX + 1 + 2 * std::int64_t{padding};
  const std::int64_t height = std::int64_t{maxY} - minY + 1 + 2 * std::int64_t{padding};
  if (width < 0 || height < 0) throw TransparentImageException();
  if (width > kMaxSide || height > kMaxSide) {
    throw std::out_of_range("a padding of " + std::to_string(padding) + " is too wide");
  }

  RGBAImage result(static_cast<int>(width), static_cast<int>(height));
  for (int r = 0; r < result._height; ++r) {
    for (int c = 0; c < result._width; ++c) {
      // Result pixel (padding, padding) is source pixel (minX, minY). After a crop the padding
      // still shows source pixels around the box where there are any, even those below the
      // cut-off.
      result(c, r) = GetPixel(minX + c - padding, minY + r - padding, defaultColor);
    }
  }
  // Assigned last, so that a throw above, including one from the result's constructor, leaves the
  // caller's box as it was.
  bounds = engine::BoundsInt({minX, minY, 0}, {maxX - minX, maxY - minY, 0});
  return result;
}

}  // namespace Zarn::Fx::Sprites
