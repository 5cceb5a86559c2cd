/*
 * Measures a path through points so that it can be sampled by distance travelled instead of by
 * segment, which gives even speed across segments of unequal length. The constructor cuts segments
 * into pieces and sums their straight lengths into a table; PointAtDistanceFraction searches that
 * table and hands a segment and local fraction to Evaluate.
 */
#include "engine/tween/path_curve.h"

#include <algorithm>

namespace engine {

PathCurve::PathCurve(std::span<const Vec3> points, PathType type, int resolution)
    : _points(points.begin(), points.end()), _type(type), _resolution(std::max(1, resolution)) {
  if (_points.size() < 2) return;
  const int pieces = _type == PathType::Linear ? 1 : _resolution;
  // Stored back because the lookup divides piece indices by it; it must match the number of pieces
  // per segment in the table.
  _resolution = pieces;
  _lengths.reserve(segmentCount() * static_cast<std::size_t>(pieces) + 1);
  _lengths.push_back(0.0f);
  float total = 0.0f;
  for (std::size_t s = 0; s < segmentCount(); ++s) {
    Vec3 previous = _points[s];
    for (int k = 1; k <= pieces; ++k) {
      const Vec3 next = Evaluate(s, static_cast<float>(k) / static_cast<float>(pieces));
      total += Vec3::Distance(previous, next);
      _lengths.push_back(total);
      previous = next;
    }
  }
}

Vec3 PathCurve::Evaluate(std::size_t segment, float u) const {
  const Vec3& p1 = _points[segment];
  const Vec3& p2 = _points[segment + 1];
  if (_type == PathType::Linear) return Vec3::LerpUnclamped(p1, p2, u);
  // The ends continue the first and last segments straight on, so the curve leaves the start
  // heading for the first waypoint.
  const Vec3 p0 = segment > 0 ? _points[segment - 1] : p1 * 2.0f - p2;
  const Vec3 p3 = segment + 2 < _points.size() ? _points[segment + 2] : p2 * 2.0f - p1;
  const float u2 = u * u;
  const float u3 = u2 * u;
  // A Catmull-Rom blend: it yields p1 at u = 0 and p2 at u = 1, so the curve passes through the
  // points.
  return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

Vec3 PathCurve::PointAtDistanceFraction(float fraction) const {
  if (_points.empty()) return Vec3{};
  if (_lengths.size() < 2) return _points.front();
  // Eases that overshoot are held at the path's ends here.
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  if (fraction >= 1.0f) return _points.back();
  const float distance = fraction * length();
  // The first measured piece whose end lies beyond the distance.
  const auto it = std::upper_bound(_lengths.begin() + 1, _lengths.end(), distance);
  if (it == _lengths.end()) return _points.back();
  const std::size_t piece = static_cast<std::size_t>(it - _lengths.begin()) - 1;
  const float pieceStart = _lengths[piece];
  const float pieceLength = _lengths[piece + 1] - pieceStart;
  const float within = pieceLength > 0.0f ? (distance - pieceStart) / pieceLength : 0.0f;
  // With 10 pieces per segment, piece 23 is segment 2, k = 3; halfway through it, u is (3 + 0.5) /
  // 10 = 0.35.
  const std::size_t segment = piece / static_cast<std::size_t>(_resolution);
  const float k = static_cast<float>(piece % static_cast<std::size_t>(_resolution));
  return Evaluate(segment, (k + within) / static_cast<float>(_resolution));
}

// Moving the points together leaves distances unchanged, so the length table stays valid.
void PathCurve::Translate(Vec3 offset) {
  for (Vec3& p : _points) p += offset;
}

}  // namespace engine
