#pragma once

#include <deque>

#include "engine/core/component_type.h"
#include "engine/core/stable_list.h"
#include "engine/graphics/renderer.h"
#include "engine/math/color.h"
#include "engine/math/vec3.h"
#include "engine/reflect/type_builder.h"

namespace engine {

// A strip behind a moving object: each frame, before the cameras draw, the object's position is
// added once it has moved `minVertexDistance` from the last point, and points older than `time`
// seconds (scaled) drop off. Width and colour go from start at the object to end at the tail.
class TrailRenderer : public Renderer {
  ENGINE_COMPONENT(TrailRenderer, "Engine.TrailRenderer");

 public:
  // A trail keeps at most this many points; the oldest go first.
  static constexpr int kMaxPoints = 4096;

  TrailRenderer() = default;
  // The copy starts without points.
  TrailRenderer(const TrailRenderer& other);

  static void Describe(TypeBuilder<TrailRenderer>& b);

  float time() const { return time_; }
  void SetTime(float seconds) { time_ = seconds; }
  float minVertexDistance() const { return minVertexDistance_; }
  void SetMinVertexDistance(float distance) { minVertexDistance_ = distance; }
  bool emitting() const { return emitting_; }
  void SetEmitting(bool emitting) { emitting_ = emitting; }
  float startWidth() const { return startWidth_; }
  void SetStartWidth(float width) { startWidth_ = width; }
  float endWidth() const { return endWidth_; }
  void SetEndWidth(float width) { endWidth_ = width; }
  Color startColor() const { return startColor_; }
  void SetStartColor(Color color) { startColor_ = color; }
  Color endColor() const { return endColor_; }
  void SetEndColor(Color color) { endColor_ = color; }

  int positionCount() const { return static_cast<int>(points_.size()); }
  Vec3 GetPosition(int index) const;
  // Drops every point.
  void Clear() { points_.clear(); }

  // The render phase's step: add the current position, drop the old points.
  void Advance(double now);

  Bounds bounds() const override;
  void Draw(DrawSink& sink) const override;

 private:
  void OnEnable();
  void OnDisable();

  struct Point {
    Vec3 position;
    double time;
  };

  std::deque<Point> points_;  // oldest first
  float time_ = 5.0f;
  float minVertexDistance_ = 0.1f;
  bool emitting_ = true;
  float startWidth_ = 1.0f;
  float endWidth_ = 0.0f;
  Color startColor_ = Color::white;
  Color endColor_ = Color(1, 1, 1, 0);
  StableListTicket trailTicket_;
};

}  // namespace engine
