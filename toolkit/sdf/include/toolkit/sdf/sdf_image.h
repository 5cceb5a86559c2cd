#pragma once

#include <cstddef>
#include <vector>

#include "toolkit/images/rgba_image.h"
#include "toolkit/sdf/sdf_pixel.h"

namespace Zarn::Fx::Sprites::SdfPipeline {

// The grid an anti-aliased Euclidean distance transform (eight neighbours, two sweeps) runs on:
// partly covered pixels are placed on the outline from their alpha and its gradient, every other
// pixel learns the offset to its nearest edge pixel, and a last pass refines the distances near
// the outline. Each stage is linear in the pixel count.
class SdfImage {
 public:
  // A gradient component below this counts as zero.
  static constexpr float Eps = 0.001f;

  SdfImage(const RGBAImage& image, bool inverseAlpha);

  int width() const { return _width; }
  int height() const { return _height; }
  // Outside the grid throws std::out_of_range.
  const SdfPixel& operator()(int x, int y) const { return _pixels[IndexOf(x, y)]; }
  SdfPixel& operator()(int x, int y) { return _pixels[IndexOf(x, y)]; }

  // Sets every pixel's coverage again from its source alpha, inverted or not.
  void SetAlpha(const RGBAImage& source, bool inverseAlpha);
  // The unit alpha gradient (Sobel-like, with sqrt(2) weights) of every inner pixel whose
  // coverage is strictly between 0 and 1; the others keep theirs.
  void ComputeEdgeGradients();
  // Distances of every pixel to the outline: one forward and one backward sweep. Neighbours
  // that would lie outside the grid (in pictures one pixel wide) are not tried.
  void GenerateDistanceTransform();
  // Moves the distances below maxDistance onto the edge line through their edge pixel, where the
  // foot of the perpendicular lies inside that pixel.
  void PostProcess(float maxDistance);

 private:
  std::size_t IndexOf(int x, int y) const;
  SdfPixel& At(int x, int y) {
    return _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                   static_cast<std::size_t>(x)];
  }
  void UpdateDistance(SdfPixel& p, int x, int y, int oX, int oY);
  // The signed distance from a pixel's centre to an edge of direction (gx, gy) that covers it
  // by `a`.
  static float ApproximateEdgeDelta(float gx, float gy, float a);
  // The same past the axis-aligned case, with the gradient's length already known.
  static float EdgeDelta(float gx, float gy, float length, float a);

  int _width = 0;
  int _height = 0;
  std::vector<SdfPixel> _pixels;
};

}  // namespace Zarn::Fx::Sprites::SdfPipeline
