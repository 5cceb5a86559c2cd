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

  float time() const { return _time; }
  void SetTime(float seconds) { _time = seconds; }
  float minVertexDistance() const { return _minVertexDistance; }
  void SetMinVertexDistance(float distance) { _minVertexDistance = distance; }
  bool emitting() const { return _emitting; }
  void SetEmitting(bool emitting) { _emitting = emitting; }
  float startWidth() const { return _startWidth; }
  void SetStartWidth(float width) { _startWidth = width; }
  float endWidth() const { return _endWidth; }
  void SetEndWidth(float width) { _endWidth = width; }
  Color startColor() const { return _startColor; }
  void SetStartColor(Color color) { _startColor = color; }
  Color endColor() const { return _endColor; }
  void SetEndColor(Color color) { _endColor = color; }

  int positionCount() const { return static_cast<int>(_points.size()); }
  Vec3 GetPosition(int index) const;
  // Drops every point.
  void Clear() { _points.clear(); }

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

  std::deque<Point> _points;  // oldest first
  float _time = 5.0f;
  float _minVertexDistance = 0.1f;
  bool _emitting = true;
  float _startWidth = 1.0f;
  float _endWidth = 0.0f;
  Color _startColor = Color::white;
  Color _endColor = Color(1, 1, 1, 0);
  StableListTicket _trailTicket;
};

}  // namespace engine
