/*
 * Shakes the thumb's view across the stroke at the u of the last wrong move. DragPoint's event
 * stores that u, OnEnable reads it to start the tween, and OnDisable ends the tween and resets the
 * view.
 */
#include "toolkit/tracing/drag_point_normal.h"

#include <string>

#include "engine/math/vec3.h"
#include "engine/reflect/type_builder.h"
#include "engine/tween/transform_tweens.h"
#include "toolkit/tracing/drag_point.h"

namespace Zarn::Game::LearnWrite {

namespace {
constexpr double kShakeSeconds = 1.0;
constexpr int kShakeVibrato = 10;
constexpr float kShakeElasticity = 1.0f;
constexpr float kShakeDistance = 0.1f;  // world units, sideways to the stroke
}  // namespace

void DragPointNormal::Describe(engine::TypeBuilder<DragPointNormal>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_spline", &DragPointNormal::_spline)
      .field("_view", &DragPointNormal::_view);
}

void DragPointNormal::Awake() {
  if (const Splines::ZarnSpline* spline = _spline.get()) spline->CopyToWorld(_splineGeometry);
  if (auto* dragPoint = GetComponent<DragPoint>()) {
    dragPoint->OnIncorrectAmount +=
        engine::Bind(engine::Ref<DragPointNormal>(this), &DragPointNormal::RememberWrongMove);
  }
}

void DragPointNormal::OnEnable() {
  if (_active) return;
  _active = true;
  engine::Transform* view = _view.get();
  if (view == nullptr) return;
  // Turning the tangent by 90 degrees gives the sideways direction: a tangent of (1, 0) punches
  // towards (0, 0.1).
  const engine::Vec3 t = _splineGeometry.GetPointInfo(u).tangent.normalized();
  _tween = engine::TweenPunchPosition(*view, {-t.y * kShakeDistance, t.x * kShakeDistance, 0.0f},
                                      kShakeSeconds, kShakeVibrato, kShakeElasticity);
}

void DragPointNormal::OnDisable() {
  // The tween must stop before the reset, or it could move the view again. The view is expected to
  // rest at its parent's origin.
  _tween.Kill();
  _active = false;
  if (engine::Transform* view = _view.get()) view->SetLocalPosition(engine::Vec3());
}

}  // namespace Zarn::Game::LearnWrite
