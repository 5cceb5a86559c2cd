/*
 * Turns a list of points into a coloured ribbon of quads. Positions are stored as given;
 * WorldPoints makes the world-space list, closed for a loop, that both the bounds and the drawing
 * start from. Draw passes that list to DrawStrip, which needs no LineRenderer: it measures the
 * distance along the points, emits two vertices per point and joins each pair to the one before.
 */
#include "engine/graphics/line_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/graphics/draw_sink.h"
#include "engine/math/matrix4x4.h"

namespace engine {

void LineRenderer::Describe(TypeBuilder<LineRenderer>& b) {
  b.name("Engine.LineRenderer");
  DescribeSorting(b);
  DescribeMaterials(b);
  b.field("positions", &LineRenderer::_positions)
      .field("useWorldSpace", &LineRenderer::_useWorldSpace)
      .field("loop", &LineRenderer::_loop)
      .field("startWidth", &LineRenderer::_startWidth)
      .field("endWidth", &LineRenderer::_endWidth)
      .field("widthMultiplier", &LineRenderer::_widthMultiplier)
      .field("startColor", &LineRenderer::_startColor)
      .field("endColor", &LineRenderer::_endColor);
}

void LineRenderer::SetPositionCount(int count) {
  _positions.resize(static_cast<std::size_t>(std::max(count, 0)));
}

// An index outside the list reads as zero here and is ignored by SetPosition; only
// SetPositionCount and SetPositions change the length.
Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vec3::zero;
  return _positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index < 0 || index >= positionCount()) return;
  _positions[static_cast<std::size_t>(index)] = position;
}

void LineRenderer::SetPositions(std::span<const Vec3> positions) {
  _positions.assign(positions.begin(), positions.end());
}

std::vector<Vec3> LineRenderer::WorldPoints() const {
  std::vector<Vec3> points;
  points.reserve(_positions.size() + 1);
  const Matrix4x4& toWorld = transform().localToWorldMatrix();
  for (const Vec3& p : _positions)
    points.push_back(_useWorldSpace ? p : toWorld.MultiplyPoint3x4(p));
  // A loop repeats its first point at the end, which is the extra place reserved above. With two
  // points the way back would only retrace the line, so it stays open.
  if (_loop && points.size() > 2) points.push_back(points.front());
  return points;
}

Bounds LineRenderer::bounds() const {
  const std::vector<Vec3> points = WorldPoints();
  if (points.empty()) return Bounds(transform().position(), Vec3::zero);
  Bounds box(points.front(), Vec3::zero);
  for (const Vec3& p : points) box.Encapsulate(p);
  // The wider end sets the margin. The sign of the multiplier only swaps the ribbon's sides, so it
  // is dropped: widths 1 and 3 with multiplier -2 give 6.
  box.Expand(std::max(_startWidth, _endWidth) * std::abs(_widthMultiplier));
  return box;
}

void LineRenderer::Draw(DrawSink& sink) const {
  const std::vector<Vec3> points = WorldPoints();
  DrawStrip(sink, DrawMaterial(0), points, _startWidth * _widthMultiplier,
            _endWidth * _widthMultiplier, _startColor, _endColor);
}

void DrawStrip(DrawSink& sink, const Material& material, std::span<const Vec3> points,
               float startWidth, float endWidth, Color startColor, Color endColor) {
  if (points.size() < 2) return;
  std::vector<float> along(points.size(), 0.0f);
  for (std::size_t i = 1; i < points.size(); ++i) {
    // Running distance from the start: points at x = 0, 3 and 4 give 0, 3 and 4, so t below
    // becomes 0, 0.75 and 1.
    along[i] = along[i - 1] + (points[i] - points[i - 1]).magnitude();
  }
  const float length = along.back();
  // Written as a negation so that a NaN length is refused as well as zero; t divides by it.
  if (!(length > 0.0f)) return;
  sink.Begin(material);
  // The direction at a point: the mean of its segments (a closed loop's ends meet smoothly).
  const bool closed = points.size() > 2 && (points.front() - points.back()).sqrMagnitude() == 0.0f;
  std::uint32_t previous[2] = {0, 0};
  for (std::size_t i = 0; i < points.size(); ++i) {
    Vec3 before = i > 0 ? points[i] - points[i - 1] : Vec3::zero;
    Vec3 after = i + 1 < points.size() ? points[i + 1] - points[i] : Vec3::zero;
    // The first and last points of a closed strip coincide, so the neighbour across the seam is
    // the second-last point here and the second point below.
    if (closed && i == 0) before = points.back() - points[points.size() - 2];
    if (closed && i + 1 == points.size()) after = points[1] - points[0];
    Vec3 direction = before.normalized() + after.normalized();
    // A full turn back cancels out: (1, 0, 0) and (-1, 0, 0) sum to zero and give no direction.
    // The segment ahead is used then, or the one behind if there is none.
    if (direction.sqrMagnitude() < 1e-12f) direction = after.sqrMagnitude() > 0 ? after : before;
    // A quarter turn in the XY plane, ignoring z: direction (1, 0, 0) gives (0, 1, 0).
    const Vec3 normal = Vec3(-direction.y, direction.x, 0.0f).normalized();
    const float t = along[i] / length;
    const float half = (startWidth + (endWidth - startWidth) * t) * 0.5f;
    const Color color = Color::LerpUnclamped(startColor, endColor, t);
    const std::uint32_t left = sink.AddVertex(points[i] + normal * half, {t, 1.0f}, color);
    const std::uint32_t right = sink.AddVertex(points[i] - normal * half, {t, 0.0f}, color);
    // Reusing the last pair's indices lets neighbouring quads share vertices; n points give n - 1
    // quads.
    if (i > 0) sink.AddQuad(previous[1], previous[0], right, left);
    previous[0] = left;
    previous[1] = right;
  }
}

}  // namespace engine
