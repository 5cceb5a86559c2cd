#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/color.h"
#include "toolkit/images/rgba_image.h"

namespace Zarn::Fx::Sprites::SdfPipeline {

// A pixel of colour bleeding: where it is, its colour, and whether it still waits for one.
struct FillPixel {
  int x = 0;
  int y = 0;
  engine::Color color;
  bool isTransparent = false;
};

// The pixels of an image, transparent where alpha is below the cut-off.
class FillPixelsImage {
 public:
  FillPixelsImage(const RGBAImage& image, float alphaCutoff);

  int width() const { return _width; }
  int height() const { return _height; }
  // Outside the grid throws std::out_of_range.
  FillPixel& operator()(int x, int y);
  const FillPixel& operator()(int x, int y) const;

  // Empties `neighbors`, then appends the pixels left, right, below and above (x, y), in that
  // order, leaving out those outside the image.
  void GetNeighbors(int x, int y, std::vector<FillPixel*>& neighbors);

  // An image of every pixel's colour.
  RGBAImage ToImage() const;

 private:
  std::size_t IndexOf(int x, int y) const;

  int _width = 0;
  int _height = 0;
  std::vector<FillPixel> _pixels;
};

}  // namespace Zarn::Fx::Sprites::SdfPipeline
