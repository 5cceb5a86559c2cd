#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "toolkit/splines/spline_geometry.h"
#include "toolkit/splines/zarn_spline.h"
#include "toolkit/tracing/drag_point.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Game::LearnWrite {

// Hides the dots of a stroke (the children of _pointsParent, in child order) as the thumb passes
// them: a dot goes when the thumb reaches the next one, so the last dot stays.
class SplinePathPointsHandler : public engine::Behaviour {
  ENGINE_COMPONENT(SplinePathPointsHandler, "Zarn.Game.LearnWrite.SplinePathPointsHandler");

 public:
  struct Point {
    engine::Ref<engine::Transform> point;
    float projection = 0.0f;  // global u on the stroke, in [0, 1]
  };

  static void Describe(engine::TypeBuilder<SplinePathPointsHandler>& b);

  void UpdateAmountHandler(float amount);

  const std::vector<Point>& points() const { return _points; }

  void SetSpline(engine::Ref<Splines::ZarnSpline> spline) { _spline = spline; }
  void SetDragPoint(engine::Ref<DragPoint> dragPoint) { _dragPoint = dragPoint; }

 private:
  void Awake();

  engine::Ref<Splines::ZarnSpline> _spline;
  float _forwardRange = 0.15f;
  float _backRange = 0.15f;
  engine::Ref<DragPoint> _dragPoint;
  engine::Ref<engine::Transform> _pointsParent;

  std::vector<Point> _points;
  std::int32_t _lastPointIndex = 0;
  Splines::Core::ZarnSplineGeometry _splineGeometry;
};

}  // namespace Zarn::Game::LearnWrite
