#include "engine/graphics/trail_renderer.h"

#include <cmath>
#include <vector>

#include "engine/core/transform.h"
#include "engine/graphics/draw_sink.h"
#include "engine/graphics/line_renderer.h"
#include "graphics_state.h"

namespace engine {

TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : Renderer(other),
      time_(other.time_),
      minVertexDistance_(other.minVertexDistance_),
      emitting_(other.emitting_),
      startWidth_(other.startWidth_),
      endWidth_(other.endWidth_),
      startColor_(other.startColor_),
      endColor_(other.endColor_) {}

void TrailRenderer::Describe(TypeBuilder<TrailRenderer>& b) {
  b.name("Engine.TrailRenderer");
  DescribeSorting(b);
  b.field("time", &TrailRenderer::time_)
      .field("minVertexDistance", &TrailRenderer::minVertexDistance_)
      .field("emitting", &TrailRenderer::emitting_)
      .field("startWidth", &TrailRenderer::startWidth_)
      .field("endWidth", &TrailRenderer::endWidth_)
      .field("startColor", &TrailRenderer::startColor_)
      .field("endColor", &TrailRenderer::endColor_);
}

void TrailRenderer::OnEnable() {
  Renderer::OnEnable();
  if (detail::GraphicsState* state = detail::FindGraphics()) {
    if (!state->trails.Contains(trailTicket_)) trailTicket_ = state->trails.Add(this);
  }
}

void TrailRenderer::OnDisable() {
  Renderer::OnDisable();
  if (detail::GraphicsState* state = detail::FindGraphics()) state->trails.Remove(trailTicket_);
}

Vec3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vec3::zero;
  return points_[static_cast<std::size_t>(index)].position;
}

void TrailRenderer::Advance(double now) {
  while (!points_.empty() && now - points_.front().time > static_cast<double>(time_)) {
    points_.pop_front();
  }
  if (!emitting_) return;
  const Vec3 here = transform().position();
  const float minDistance = std::max(minVertexDistance_, 0.0f);
  if (points_.empty() || (here - points_.back().position).magnitude() >= minDistance) {
    if (!points_.empty() && (here - points_.back().position).sqrMagnitude() == 0.0f) return;
    points_.push_back({here, now});
    if (static_cast<int>(points_.size()) > kMaxPoints) points_.pop_front();
  }
}

Bounds TrailRenderer::bounds() const {
  Bounds box(transform().position(), Vec3::zero);
  for (const Point& point : points_) box.Encapsulate(point.position);
  box.Expand(std::max(startWidth_, endWidth_));
  return box;
}

void TrailRenderer::Draw(DrawSink& sink) const {
  // From the object (the start) back to the oldest point (the end).
  std::vector<Vec3> line;
  line.reserve(points_.size() + 1);
  const Vec3 here = transform().position();
  line.push_back(here);
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
    if ((it->position - line.back()).sqrMagnitude() > 0.0f) line.push_back(it->position);
  }
  DrawStrip(sink, DrawMaterial(0), line, startWidth_, endWidth_, startColor_, endColor_);
}

}  // namespace engine
