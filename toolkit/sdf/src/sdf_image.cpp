/*
 * Turns the alpha of a picture into distances to the outline of its covered area.
 * ComputeEdgeGradients finds which way the outline faces in partly covered pixels,
 * GenerateDistanceTransform uses that to place the outline inside them and spreads the distances
 * over the grid, and PostProcess refines the near ones. They run in that order, since each reads
 * what the one before stored in the shared pixels. A pixel's dX and dY lead back to its edge
 * pixel: (x - dX, y - dY).
 */
#include "toolkit/sdf/sdf_image.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

namespace Zarn::Fx::Sprites::SdfPipeline {
namespace {

// No edge has been found for the pixel yet.
constexpr float kFar = 1000000.0f;
// Weights the four direct neighbours above the diagonal ones in the gradient sums.
constexpr float kSqrt2 = 1.4142135f;

}  // namespace

SdfImage::SdfImage(const RGBAImage& image, bool inverseAlpha)
    : _width(image.width()), _height(image.height()) {
  // IndexOf expects the rows one after another, so the colours have to arrive in that order.
  const std::vector<engine::Color> colors = image.GetPixels();
  _pixels.reserve(colors.size());
  for (const engine::Color& color : colors) _pixels.emplace_back(color, inverseAlpha);
}

std::size_t SdfImage::IndexOf(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) {
    throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") is outside the " + std::to_string(_width) + " x " +
                            std::to_string(_height) + " distance field");
  }
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
         static_cast<std::size_t>(x);
}

// Alpha is taken from the sourceColor kept in each pixel, so the switch between the two polarities
// loses nothing. Gradients and distances stay as they were until the passes run again.
void SdfImage::SetAlpha(const RGBAImage& /*source*/, bool inverseAlpha) {
  for (SdfPixel& pixel : _pixels) {
    pixel.alpha = inverseAlpha ? 1.0f - pixel.sourceColor.a : pixel.sourceColor.a;
  }
}

// Gives the signed distance from a pixel's centre to the edge crossing it: positive when less than
// half is covered, negative when more is. Along an axis, alpha 0.25 gives 0.25 and alpha 1 gives
// -0.5.
float SdfImage::ApproximateEdgeDelta(float gx, float gy, float a) {
  if (std::fabs(gx) < Eps || std::fabs(gy) < Eps) return 0.5f - a;  // an axis-aligned edge
  return EdgeDelta(gx, gy, std::sqrt(gx * gx + gy * gy), a);
}

// Symmetry folds all directions into one with g1 >= g2, and a1 is the area of the corner triangle
// at which the formula changes. For (0.6, 0.8), a1 is 0.5 * 0.6 / 0.8 = 0.375, so alpha 0.45 lies
// in the linear part and gives 0.05 * 0.8 = 0.04. Both components must be non-zero, which the
// callers ensure by handling axis-aligned edges themselves.
float SdfImage::EdgeDelta(float gx, float gy, float length, float a) {
  gx = std::fabs(gx / length);
  gy = std::fabs(gy / length);
  const float g1 = std::max(gx, gy);
  const float g2 = std::min(gx, gy);
  const float a1 = 0.5f * g2 / g1;
  if (a < a1) return 0.5f * (g1 + g2) - std::sqrt(2.0f * g1 * g2 * a);  // a corner covered
  if (a < 1.0f - a1) return (0.5f - a) * g1;                            // the edge crosses
  return -0.5f * (g1 + g2) + std::sqrt(2.0f * g1 * g2 * (1.0f - a));    // a corner left out
}

void SdfImage::ComputeEdgeGradients() {
  const auto alpha = [this](int x, int y) { return At(x, y).alpha; };
  // The outermost pixels are left out because the sums read all eight neighbours, so a picture
  // under three pixels wide or high gets no gradients here.
  for (int y = 1; y < _height - 1; ++y) {
    for (int x = 1; x < _width - 1; ++x) {
      SdfPixel& p = At(x, y);
      if (!(p.alpha > 0.0f && p.alpha < 1.0f)) continue;
      const float gx = -alpha(x - 1, y - 1) - kSqrt2 * alpha(x - 1, y) - alpha(x - 1, y + 1) +
                       alpha(x + 1, y - 1) + kSqrt2 * alpha(x + 1, y) + alpha(x + 1, y + 1);
      const float gy = -alpha(x - 1, y - 1) - kSqrt2 * alpha(x, y - 1) - alpha(x + 1, y - 1) +
                       alpha(x - 1, y + 1) + kSqrt2 * alpha(x, y + 1) + alpha(x + 1, y + 1);
      const float length = std::sqrt(gx * gx + gy * gy);
      p.gradient = length > 0.00001f ? engine::Vec2(gx / length, gy / length) : engine::Vec2();
    }
  }
}

// Offers p the edge pixel its neighbour at (oX, oY) already found. As dX and dY are copied from a
// neighbour and shifted by one step, they keep pointing at a pixel inside the grid.
void SdfImage::UpdateDistance(SdfPixel& p, int x, int y, int oX, int oY) {
  const int nx = x + oX;
  const int ny = y + oY;
  if (nx < 0 || ny < 0 || nx >= _width || ny >= _height) return;
  const SdfPixel& n = At(nx, ny);
  const SdfPixel& c = At(nx - n.dX, ny - n.dY);  // the neighbour's edge pixel
  // A neighbour that has found no edge points at itself with alpha 0 and has nothing to offer.
  // Skipping p itself also keeps the length above zero for the division in EdgeDelta.
  if (&c == &p || c.alpha == 0.0f) return;
  const int dX = n.dX - oX;
  const int dY = n.dY - oY;
  const auto fx = static_cast<float>(dX);
  const auto fy = static_cast<float>(dY);
  const float length = std::sqrt(fx * fx + fy * fy);
  // ApproximateEdgeDelta(fx, fy, c.alpha), reusing the length.
  const float edge = std::fabs(fx) < Eps || std::fabs(fy) < Eps
                         ? 0.5f - c.alpha
                         : EdgeDelta(fx, fy, length, c.alpha);
  const float candidate = length + edge;
  // Being strict, the comparison lets the offset tried first win a tie.
  if (candidate < p.distance) {
    p.distance = candidate;
    p.dX = dX;
    p.dY = dY;
  }
}

void SdfImage::GenerateDistanceTransform() {
  for (SdfPixel& p : _pixels) {
    p.dX = 0;
    p.dY = 0;
    if (p.alpha <= 0.0f) {
      p.distance = kFar;
    } else if (p.alpha < 1.0f) {
      p.distance = ApproximateEdgeDelta(p.gradient.x, p.gradient.y, p.alpha);
    } else {
      p.distance = 0.0f;
    }
  }
  // A picture of width 0 can still have rows, and the sweeps below would ask for column 0 in them.
  if (_width == 0) return;

  // Tries the offsets in order on the pixel at (x, y) while it is not on the shape.
  const auto update = [this](int x, int y, std::initializer_list<std::pair<int, int>> offsets) {
    SdfPixel& p = At(x, y);
    if (!(p.distance > 0.0f)) return;
    for (const auto& [oX, oY] : offsets) UpdateDistance(p, x, y, oX, oY);
  };
  const int last = _width - 1;

  // Downward in y, distances come from the row before and from the left; the second run over the
  // row then carries them back from the right.
  for (int y = 1; y < _height; ++y) {
    update(0, y, {{0, -1}, {1, -1}});
    for (int x = 1; x < last; ++x) update(x, y, {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}});
    update(last, y, {{-1, 0}, {-1, -1}, {0, -1}});
    for (int x = last - 1; x >= 0; --x) update(x, y, {{1, 0}});
  }
  // The mirrored sweep brings in edges at higher y, which the first one could not have seen.
  for (int y = _height - 2; y >= 0; --y) {
    update(last, y, {{0, 1}, {-1, 1}});
    for (int x = last - 1; x >= 1; --x) update(x, y, {{1, 0}, {1, 1}, {0, 1}, {-1, 1}});
    update(0, y, {{1, 0}, {1, 1}, {0, 1}});
    for (int x = 1; x <= last; ++x) update(x, y, {{-1, 0}});
  }
}

// Replaces the estimate by the exact distance to the edge line through the edge pixel. It reads
// gradients and alphas and writes distances, so the order of the pixels does not matter.
void SdfImage::PostProcess(float maxDistance) {
  for (int y = 0; y < _height; ++y) {
    for (int x = 0; x < _width; ++x) {
      SdfPixel& p = At(x, y);
      if ((p.dX == 0 && p.dY == 0) || !(p.distance < maxDistance)) continue;
      const SdfPixel& c = At(x - p.dX, y - p.dY);
      const float gx = c.gradient.x;
      const float gy = c.gradient.y;
      if (std::fabs(gx) < Eps && std::fabs(gy) < Eps) continue;
      const auto dX = static_cast<float>(p.dX);
      const auto dY = static_cast<float>(p.dY);
      // The edge line crosses c at df from its centre along the gradient; (-u, -v) is the foot
      // of the perpendicular from p on it, relative to c's centre.
      const float df = ApproximateEdgeDelta(gx, gy, c.alpha);
      const float t = gx * dY - gy * dX;
      const float u = gy * t - gx * df;
      const float v = -gy * df - gx * t;
      // Beyond c's own square the line says nothing reliable about the outline, so the swept
      // distance stays.
      if (std::fabs(u) <= 0.5f && std::fabs(v) <= 0.5f) {
        p.distance = std::sqrt((dX + u) * (dX + u) + (dY + v) * (dY + v));
      }
    }
  }
}

}  // namespace Zarn::Fx::Sprites::SdfPipeline
