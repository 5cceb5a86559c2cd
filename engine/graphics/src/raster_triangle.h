#pragma once

// One triangle made ready for the rasterizer: fixed-point corners, the fill rule's biases, and
// for each row the run of pixels it covers, solved from the exact edge values instead of testing
// every pixel. Everything here is exact integer arithmetic up to the attributes, so where a row
// starts (which band, which span) never changes a pixel.

#include <algorithm>
#include <cstdint>

#include "engine/graphics/rasterizer.h"

namespace engine::detail {

// Vertices are snapped to 1/256 pixel.
inline constexpr int kSubpixelBits = 8;
inline constexpr std::int64_t kSubpixel = 1 << kSubpixelBits;
inline constexpr std::int64_t kHalfPixel = kSubpixel / 2;

struct FixedPoint {
  std::int64_t x;
  std::int64_t y;
};

// A triangle, counter-clockwise, with what every row of it shares.
struct TriangleSetup {
  FixedPoint v[3];
  const RasterVertex* attributes[3];
  // Edge i lies opposite vertex i, from edgeFrom[i] to edgeTo[i]; its value at a point is vertex
  // i's weight times twice the area.
  FixedPoint edgeFrom[3];
  FixedPoint edgeTo[3];
  std::int64_t bias[3];   // 0 for top-left edges, -1 otherwise: the edge's centres are outside
  std::int64_t stepX[3];  // the change of each edge value one pixel to the right
  double inverseArea;
  int minX, maxX, minY, maxY;  // covered pixel range before clipping
};

// Fills `out`; false for a degenerate triangle, which draws nothing.
bool SetupTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                   TriangleSetup& out);

// Twice the signed area of (a, b, p): positive when p is to the left of a -> b.
inline std::int64_t EdgeValue(FixedPoint a, FixedPoint b, FixedPoint p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// The pixels of one row inside the triangle: x from `first` to `last`, both included, counted
// from `left`, the triangle's first column inside the target, where the row's attributes start.
struct RowRun {
  int left;
  int first;
  int last;
  std::int64_t edge[3];  // the unbiased edge values at (left, row)
};

// The run of row `y` within columns [clipLeft, clipRight]; false when it covers nothing.
inline bool RowRunOf(const TriangleSetup& tri, int y, int clipLeft, int clipRight, RowRun& run) {
  run.left = clipLeft;
  const FixedPoint start{static_cast<std::int64_t>(clipLeft) * kSubpixel + kHalfPixel,
                         static_cast<std::int64_t>(y) * kSubpixel + kHalfPixel};
  std::int64_t low = 0;
  std::int64_t high = clipRight - clipLeft;
  for (int i = 0; i < 3; ++i) {
    run.edge[i] = EdgeValue(tri.edgeFrom[i], tri.edgeTo[i], start);
    // Inside where edge + bias + step * k >= 0, for k pixels to the right of `left`.
    const std::int64_t e = run.edge[i] + tri.bias[i];
    const std::int64_t step = tri.stepX[i];
    if (step == 0) {
      if (e < 0) return false;
    } else if (step > 0) {
      if (e < 0) low = std::max(low, (-e + step - 1) / step);
    } else {
      if (e < 0) return false;
      high = std::min(high, e / -step);
    }
  }
  if (low > high) return false;
  run.first = clipLeft + static_cast<int>(low);
  run.last = clipLeft + static_cast<int>(high);
  return true;
}

}  // namespace engine::detail
