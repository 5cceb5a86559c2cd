#include "engine/tween/path_curve.h"

#include <algorithm>

namespace engine {

PathCurve::PathCurve(std::span<const Vec3> points, PathType type, int resolution)
    : points_(points.begin(), points.end()), type_(type), resolution_(std::max(1, resolution)) {
  if (points_.size() < 2) return;
  const int pieces = type_ == PathType::Linear ? 1 : resolution_;
  resolution_ = pieces;
  lengths_.reserve(segmentCount() * static_cast<std::size_t>(pieces) + 1);
  lengths_.push_back(0.0f);
  float total = 0.0f;
  for (std::size_t s = 0; s < segmentCount(); ++s) {
    Vec3 previous = points_[s];
    for (int k = 1; k <= pieces; ++k) {
      const Vec3 next = Evaluate(s, static_cast<float>(k) / static_cast<float>(pieces));
      total += Vec3::Distance(previous, next);
      lengths_.push_back(total);
      previous = next;
    }
  }
}

Vec3 PathCurve::Evaluate(std::size_t segment, float u) const {
  const Vec3& p1 = points_[segment];
  const Vec3& p2 = points_[segment + 1];
  if (type_ == PathType::Linear) return Vec3::LerpUnclamped(p1, p2, u);
  // The ends continue the first and last segments straight on, so the curve leaves the start
  // heading for the first waypoint.
  const Vec3 p0 = segment > 0 ? points_[segment - 1] : p1 * 2.0f - p2;
  const Vec3 p3 = segment + 2 < points_.size() ? points_[segment + 2] : p2 * 2.0f - p1;
  const float u2 = u * u;
  const float u3 = u2 * u;
  return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

Vec3 PathCurve::PointAtDistanceFraction(float fraction) const {
  if (points_.empty()) return Vec3{};
  if (lengths_.size() < 2) return points_.front();
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  if (fraction >= 1.0f) return points_.back();
  const float distance = fraction * length();
  // The first measured piece whose end lies beyond the distance.
  const auto it = std::upper_bound(lengths_.begin() + 1, lengths_.end(), distance);
  if (it == lengths_.end()) return points_.back();
  const std::size_t piece = static_cast<std::size_t>(it - lengths_.begin()) - 1;
  const float pieceStart = lengths_[piece];
  const float pieceLength = lengths_[piece + 1] - pieceStart;
  const float within = pieceLength > 0.0f ? (distance - pieceStart) / pieceLength : 0.0f;
  const std::size_t segment = piece / static_cast<std::size_t>(resolution_);
  const float k = static_cast<float>(piece % static_cast<std::size_t>(resolution_));
  return Evaluate(segment, (k + within) / static_cast<float>(resolution_));
}

void PathCurve::Translate(Vec3 offset) {
  for (Vec3& p : points_) p += offset;
}

}  // namespace engine
