#pragma once

namespace Zarn::Splines::Core {

// A span between two values, with the two tests the crossing code needs.
struct ZarnRange {
  float p1 = 0.0f;
  float p2 = 0.0f;

  // pMin <= p <= pMax.
  static constexpr bool Include(float pMin, float pMax, float p) { return pMin <= p && p <= pMax; }
  // Where p falls between p1 (0) and p2 (1), not clamped; p1 = p2 divides by zero.
  static constexpr float Cross(float p1, float p2, float p) { return (p - p1) / (p2 - p1); }
};

}  // namespace Zarn::Splines::Core
