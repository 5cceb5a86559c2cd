/*
 * Aborts on a broken invariant and classifies floats: NaN and infinities fail both checks, while a
 * magnitude of exactly 1e4 is sane.
 */
#include "engine/testing/fuzz/checks.h"

#include <cmath>
#include <cstdlib>

namespace engine::fuzz {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool IsSane(float value) { return std::isfinite(value) && std::fabs(value) <= kSaneMagnitude; }

bool IsSane(Vec3 v) { return IsSane(v.x) && IsSane(v.y) && IsSane(v.z); }

bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace engine::fuzz
