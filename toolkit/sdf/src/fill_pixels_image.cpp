/*
 * Wraps a picture in a grid of records that pair each pixel's colour with its position and a
 * transparency flag, so that a flood fill can step between neighbours and recolour in place. The
 * constructor lays the rows out one after another, IndexOf turns coordinates into that layout and
 * rejects those outside it, and ToImage turns the records back into a picture.
 */
#include "toolkit/sdf/fill_pixels_image.h"

#include <stdexcept>
#include <string>

namespace Zarn::Fx::Sprites::SdfPipeline {

FillPixelsImage::FillPixelsImage(const RGBAImage& image, float alphaCutoff)
    : _width(image.width()), _height(image.height()) {
  _pixels.reserve(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height));
  for (int y = 0; y < _height; ++y) {
    for (int x = 0; x < _width; ++x) {
      const engine::Color color = image(x, y);
      // The comparison is strict, so a pixel exactly at the cut-off counts as opaque.
      _pixels.push_back({x, y, color, color.a < alphaCutoff});
    }
  }
}

std::size_t FillPixelsImage::IndexOf(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) {
    throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") is outside the " + std::to_string(_width) + " x " +
                            std::to_string(_height) + " image");
  }
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
         static_cast<std::size_t>(x);
}

FillPixel& FillPixelsImage::operator()(int x, int y) { return _pixels[IndexOf(x, y)]; }
const FillPixel& FillPixelsImage::operator()(int x, int y) const { return _pixels[IndexOf(x, y)]; }

// The pointers lead into _pixels itself: a write through one changes the grid, and they hold as
// long as that vector is neither resized nor destroyed. The order of the offsets is the order in
// which a fill queues the neighbours.
void FillPixelsImage::GetNeighbors(int x, int y, std::vector<FillPixel*>& neighbors) {
  neighbors.clear();
  const int offsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& [dx, dy] : offsets) {
    const int nx = x + dx;
    const int ny = y + dy;
    if (nx >= 0 && ny >= 0 && nx < _width && ny < _height) {
      neighbors.push_back(&_pixels[IndexOf(nx, ny)]);
    }
  }
}

RGBAImage FillPixelsImage::ToImage() const {
  RGBAImage image(_width, _height);
  for (const FillPixel& pixel : _pixels) image(pixel.x, pixel.y) = pixel.color;
  return image;
}

}  // namespace Zarn::Fx::Sprites::SdfPipeline
