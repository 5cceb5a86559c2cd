/*
 * Solves a cubic in closed form and returns three values with a fourth that tells how to read
 * them. Zero there means three real roots, infinity means none, and another number is the size of
 * the imaginary part of the last two.
 */
#include "toolkit/splines/cubic_poly.h"

#include <cmath>
#include <limits>

namespace Zarn::Splines {

namespace {

constexpr float kNoRealRoot = std::numeric_limits<float>::infinity();

float SignedCubeRoot(float value) {
  // std::pow gives NaN for a negative base with a fractional exponent, so the root is taken of the
  // magnitude and the sign put back.
  const float root = std::pow(std::fabs(value), 0.33333334f);
  return value < 0.0f ? -root : root;
}

// b t² + c t + d, in the shape CubicRoot gives a cubic's roots.
CubicRoot LowerDegreeRoots(float b, float c, float d) {
  if (b == 0.0f) {
    if (c == 0.0f) return {0.0f, 0.0f, 0.0f, kNoRealRoot};
    const float root = -d / c;
    return {root, root, root, 0.0f};
  }
  const float discriminant = c * c - 4.0f * b * d;
  if (discriminant < 0.0f) return {0.0f, 0.0f, 0.0f, kNoRealRoot};
  // The form that does not subtract nearly equal numbers.
  const float q = -0.5f * (c + (c < 0.0f ? -1.0f : 1.0f) * std::sqrt(discriminant));
  const float first = q / b;
  // q is zero when c and d both are; the double root 0 is then already in first, and d / q would
  // be 0 / 0.
  const float second = q != 0.0f ? d / q : first;
  return {first, second, second, 0.0f};
}

}  // namespace

CubicRoot CubicPoly::Roots() const {
  if (_a == 0.0f) return LowerDegreeRoots(_b, _c, _d);

  const float b = _b / _a;
  const float c = _c / _a;
  const float d = _d / _a;
  const float q = (3.0f * c - b * b) / 9.0f;
  const float r = (9.0f * b * c - 27.0f * d - 2.0f * b * b * b) / 54.0f;
  const float offset = -b / 3.0f;

  const float discriminant = q * q * q + r * r;
  if (discriminant >= 0.0f) {
    const float root = std::sqrt(discriminant);
    const float s = SignedCubeRoot(r + root);
    const float t = SignedCubeRoot(r - root);
    const float real = offset - (s + t) / 2.0f;
    return {offset + (s + t), real, real, std::fabs((s - t) * 1.7320508f / 2.0f)};
  }

  // Three real roots. Rounding may push the cosine a hair past ±1.
  const float cosine = std::fmax(-1.0f, std::fmin(1.0f, r / std::sqrt(-(q * q * q))));
  const float theta = std::acos(cosine);
  const float m = 2.0f * std::sqrt(-q);
  // For t³ - 6t² + 11t - 6, q is -1/3 and r is 0, so theta is π/2, m about 1.155 and offset 2: the
  // roots come out as 3, 1, 2, not sorted.
  return {m * std::cos(theta / 3.0f) + offset, m * std::cos((theta + 6.2831855f) / 3.0f) + offset,
          m * std::cos((theta + 12.566371f) / 3.0f) + offset, 0.0f};
}

}  // namespace Zarn::Splines
