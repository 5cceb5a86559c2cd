#include "engine/animation/property_curve.h"

#include <algorithm>

namespace engine {

float EvaluateKeys(std::span<const Keyframe> keys, KeyInterpolation interpolation, float time) {
  if (keys.empty()) return 0.0f;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;

  // The first key after `time`; the one before it starts the segment.
  const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                      [](float t, const Keyframe& key) { return t < key.time; });
  const Keyframe& b = *after;
  const Keyframe& a = *(after - 1);
  const float span = b.time - a.time;
  if (interpolation == KeyInterpolation::Step || span <= 0.0f) return a.value;

  const float s = (time - a.time) / span;
  if (interpolation == KeyInterpolation::Linear) return a.value + (b.value - a.value) * s;

  // Cubic Hermite; tangents are per second, so they scale with the segment's length.
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine
