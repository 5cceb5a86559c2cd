/*
 * Hides the dots of a stroke as the thumb passes them. Awake projects each child of the points
 * parent onto the spline and stores its place as a global u, then subscribes to the drag point.
 * The handler walks that list forward as progress reports arrive.
 */
#include "toolkit/tracing/spline_path_points_handler.h"

#include <cstddef>
#include <string>

#include "engine/math/mathf.h"
#include "engine/math/vec3.h"
#include "engine/reflect/type_builder.h"
#include "framework/services/core/range_float.h"
#include "toolkit/splines/bezier_curves_projection.h"

namespace Zarn::Game::LearnWrite {

void SplinePathPointsHandler::Describe(engine::TypeBuilder<SplinePathPointsHandler>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_spline", &SplinePathPointsHandler::_spline)
      .field("_forwardRange", &SplinePathPointsHandler::_forwardRange)
      .field("_backRange", &SplinePathPointsHandler::_backRange)
      .field("_dragPoint", &SplinePathPointsHandler::_dragPoint)
      .field("_pointsParent", &SplinePathPointsHandler::_pointsParent);
}

void SplinePathPointsHandler::Awake() {
  if (!_pointsParent) _pointsParent = &transform();
  const engine::Transform& parent = *_pointsParent;
  // World space is needed here because the dots are projected by their world positions.
  if (const Splines::ZarnSpline* spline = _spline.get()) spline->CopyToWorld(_splineGeometry);

  // Each dot is looked for just after the previous one, so a stroke that crosses itself still
  // gets its dots in order.
  _points.clear();
  _points.reserve(parent.childCount());
  float a = 0.0f;
  for (std::size_t i = 0; i < parent.childCount(); ++i) {
    engine::Transform& child = parent.GetChild(i);
    Splines::BezierCurvesProjection projection;
    _splineGeometry.Projection(child.position(), {a - _backRange, a + _forwardRange}, projection);
    const float u = _splineGeometry.GetLocationU({projection.index, projection.u});
    _points.push_back({&child, engine::Mathf::Clamp01(u)});
    a = u;
  }

  if (DragPoint* dragPoint = _dragPoint.get()) {
    // Subscribed after _points is filled, as the handler compares amounts with it.
    dragPoint->OnUpdateAmount += engine::Bind(engine::Ref<SplinePathPointsHandler>(this),
                                              &SplinePathPointsHandler::UpdateAmountHandler);
  }
}

void SplinePathPointsHandler::UpdateAmountHandler(float amount) {
  const auto count = static_cast<std::int32_t>(_points.size());
  // One report may pass several dots. With dots at 0.1, 0.4, 0.7 and 1.0 and index 0, amount 0.8
  // hides dots 0 and 1 and stops at index 2. The last dot has no successor, so it stays visible,
  // and a falling amount brings nothing back.
  while (_lastPointIndex + 1 < count &&
         amount >= _points[static_cast<std::size_t>(_lastPointIndex + 1)].projection) {
    if (engine::Transform* dot = _points[static_cast<std::size_t>(_lastPointIndex)].point.get()) {
      dot->SetLocalScale(engine::Vec3());
    }
    ++_lastPointIndex;
  }
}

}  // namespace Zarn::Game::LearnWrite
