/*
 * Records where its object has been and draws a strip through those places. While enabled, the
 * trail is listed in the shared graphics state. Advance drops expired points and adds the current
 * position, keeping _points ordered from oldest at the front to newest at the back. Draw walks
 * that queue backwards, starting at the object itself.
 */
#include "engine/graphics/trail_renderer.h"

#include <cmath>
#include <vector>

#include "engine/core/transform.h"
#include "engine/graphics/draw_sink.h"
#include "engine/graphics/line_renderer.h"
#include "graphics_state.h"

namespace engine {

// Copies the settings but neither the points nor the ticket: the copy starts without a trail and
// needs its own entry in the list, as the ticket belongs to the other object.
TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : Renderer(other),
      _time(other._time),
      _minVertexDistance(other._minVertexDistance),
      _emitting(other._emitting),
      _startWidth(other._startWidth),
      _endWidth(other._endWidth),
      _startColor(other._startColor),
      _endColor(other._endColor) {}

void TrailRenderer::Describe(TypeBuilder<TrailRenderer>& b) {
  b.name("Engine.TrailRenderer");
  DescribeSorting(b);
  DescribeMaterials(b);
  b.field("time", &TrailRenderer::_time)
      .field("minVertexDistance", &TrailRenderer::_minVertexDistance)
      .field("emitting", &TrailRenderer::_emitting)
      .field("startWidth", &TrailRenderer::_startWidth)
      .field("endWidth", &TrailRenderer::_endWidth)
      .field("startColor", &TrailRenderer::_startColor)
      .field("endColor", &TrailRenderer::_endColor);
}

void TrailRenderer::OnEnable() {
  Renderer::OnEnable();
  if (detail::GraphicsState* state = detail::FindGraphics()) {
    // The Contains test keeps a repeated enable from listing the trail twice.
    if (!state->trails.Contains(_trailTicket)) _trailTicket = state->trails.Add(this);
  }
}

void TrailRenderer::OnDisable() {
  Renderer::OnDisable();
  if (detail::GraphicsState* state = detail::FindGraphics()) state->trails.Remove(_trailTicket);
}

Vec3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vec3::zero;
  return _points[static_cast<std::size_t>(index)].position;
}

void TrailRenderer::Advance(double now) {
  // Points are in order of time, so the first one young enough ends the search. This runs before
  // the _emitting test, so a trail that stopped emitting still fades away.
  while (!_points.empty() && now - _points.front().time > static_cast<double>(_time)) {
    _points.pop_front();
  }
  if (!_emitting) return;
  const Vec3 here = transform().position();
  const float minDistance = std::max(_minVertexDistance, 0.0f);
  if (_points.empty() || (here - _points.back().position).magnitude() >= minDistance) {
    // With a minimum distance of 0 an object at rest passes the test above, and would otherwise
    // add the same position on each call.
    if (!_points.empty() && (here - _points.back().position).sqrMagnitude() == 0.0f) return;
    _points.push_back({here, now});
    // At the limit the oldest point gives way, so a long trail shortens at its tail.
    if (static_cast<int>(_points.size()) > kMaxPoints) _points.pop_front();
  }
}

Bounds TrailRenderer::bounds() const {
  Bounds box(transform().position(), Vec3::zero);
  for (const Point& point : _points) box.Encapsulate(point.position);
  // The strip is wider than its line of points, so the box grows by the larger end width.
  box.Expand(std::max(_startWidth, _endWidth));
  return box;
}

void TrailRenderer::Draw(DrawSink& sink) const {
  // From the object (the start) back to the oldest point (the end).
  std::vector<Vec3> line;
  line.reserve(_points.size() + 1);
  const Vec3 here = transform().position();
  // Starting at the object keeps the strip attached to it between recorded points.
  line.push_back(here);
  for (auto it = _points.rbegin(); it != _points.rend(); ++it) {
    // The newest point often equals the object's position; skipping repeats avoids segments of
    // zero length, which have no direction.
    if ((it->position - line.back()).sqrMagnitude() > 0.0f) line.push_back(it->position);
  }
  DrawStrip(sink, DrawMaterial(0), line, _startWidth, _endWidth, _startColor, _endColor);
}

}  // namespace engine
