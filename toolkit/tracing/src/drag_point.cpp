/*
 * Turns pointer drags and taps into progress along a stroke and moves the thumb to match. Each
 * drag is cast onto the world plane z = 0, then projected onto a world-space copy of the spline
 * taken in Awake. An accepted move goes through UpdateAmount, whose event drives the ribbon and
 * the auto-completion; a refused one cancels the drag. A drag never lowers the amount, and once
 * the amount reaches 1 further drags change nothing.
 */
#include "toolkit/tracing/drag_point.h"

#include <string>

#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/math/mathf.h"
#include "engine/math/plane.h"
#include "engine/math/ray.h"
#include "engine/reflect/type_builder.h"
#include "framework/services/core/range_float.h"
#include "toolkit/splines/bezier_curves_projection.h"
#include "toolkit/tracing/drag_point_one_click_event.h"

namespace Zarn::Game::LearnWrite {

// Scenes set the fields by these strings, so a renamed string no longer matches saved data.
void DragPoint::Describe(engine::TypeBuilder<DragPoint>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_animator", &DragPoint::_animator)
      .field("_amount", &DragPoint::_amount)
      .field("_spline", &DragPoint::_spline)
      .field("_forwardRange", &DragPoint::_forwardRange)
      .field("_backwardRange", &DragPoint::_backwardRange)
      .field("_widthRange", &DragPoint::_widthRange)
      .field("_backThreshold", &DragPoint::_backThreshold)
      .field("_softError", &DragPoint::_softError)
      .field("_pointShape", &DragPoint::_pointShape);
}

void DragPoint::Awake() {
  _dragPoint = GetComponent<DragPointEvents>();
  if (const Splines::ZarnSpline* spline = _spline.get()) {
    spline->CopyToWorld(_splineGeometry);
  } else {
    engine::Log::Error("DragPoint '" + name() + "': no stroke spline is set; the thumb stays put");
  }
  _camera = engine::Camera::main();
  const engine::Ref<DragPoint> self(this);
  if (DragPointEvents* events = _dragPoint.get()) {
    events->drag += engine::Bind(self, &DragPoint::ThumbOnDrag);
    events->click += engine::Bind(self, &DragPoint::ThumbOnClick);
  }
  // front() is undefined on an empty list, which is what a thumb without a spline has.
  if (!_splineGeometry.points().empty()) {
    transform().SetPosition(_splineGeometry.points().front().position);
  }
  if (auto* oneClick = GetComponent<DragPointOneClickEvent>()) {
    oneClick->OnClick += engine::Bind(self, &DragPoint::CompleteByClick);
  }
}

void DragPoint::Start() {
  // This waits for Start because DragPointAnimator finds its engine Animator in its own Awake, and
  // a call before that would be dropped silently.
  if (DragPointAnimator* animator = _animator.get()) animator->Correct();
}

void DragPoint::ApplyThumbProjection(engine::Vec3 worldP, bool limit) {
  if (_amount >= 1.0f) return;
  // Searching near the current amount keeps the thumb from jumping ahead where a stroke crosses
  // itself: at 0.5 with both ranges 0.15, the window is 0.35 to 0.65.
  const Core::RangeFloat window(_amount - _backwardRange, _amount + _forwardRange);
  Splines::BezierCurvesProjection projection;
  if (!_splineGeometry.Projection(worldP, window, projection)) {
    CancelDrag();
    return;
  }
  const float u =
      engine::Mathf::Clamp01(_splineGeometry.GetLocationU({projection.index, projection.u}));

  if (_softError) {
    if (u < _amount) return;
    // Soft mode moves the thumb even when the pointer is off the stroke; the width just picks the
    // animator state.
    SetCorrect(projection.distance <= _widthRange);
  } else {
    const bool offTheStroke = limit && projection.distance > _widthRange;
    // For a pointer within the width, an amount of 0.5 and a threshold of 0.1, u = 0.35 is
    // refused, 0.45 is ignored and 0.55 advances the thumb.
    const bool tooFarBack = u < _amount && _amount - u > _backThreshold;
    if (offTheStroke || tooFarBack) {
      // Listeners get the wrong u before the animator switches, so DragPointNormal knows where to
      // shake when that state enables it.
      OnIncorrectAmount.Invoke(u);
      CancelDrag();
      SetCorrect(false);
      return;
    }
    if (u < _amount) return;  // a small step back is ignored
    SetCorrect(true);
  }

  transform().SetPosition(projection.projection);
  UpdateAmount(u);
}

void DragPoint::ThumbOnDrag(engine::Vec2 p) {
  const engine::Camera* mainCamera = camera();
  if (mainCamera == nullptr) return;
  const engine::Vec2 world = Raycast(*mainCamera, p);
  ApplyThumbProjection({world.x, world.y, 0.0f}, true);
}

void DragPoint::ThumbOnClick(engine::Vec2 /*p*/) {
  if (_pointShape) UpdateAmount(1.0f);
}

void DragPoint::UpdateAmount(float amount) {
  _amount = amount;
  OnUpdateAmount.Invoke(amount);
}

engine::Vec2 DragPoint::Raycast(const engine::Camera& mainCamera, engine::Vec2 screenPosition) {
  const engine::Ray ray = mainCamera.ScreenPointToRay({screenPosition.x, screenPosition.y, 0.0f});
  const engine::Plane plane(engine::Vec3(0.0f, 0.0f, 1.0f), engine::Vec3());
  float enter = 0.0f;
  plane.Raycast(ray, enter);  // parallel: enter is 0, the origin
  const engine::Vec3 hit = ray.GetPoint(enter);
  return {hit.x, hit.y};
}

void DragPoint::CompleteByClick() { UpdateAmount(1.0f); }

void DragPoint::CancelDrag() {
  if (DragPointEvents* events = _dragPoint.get()) events->ResetDrag();
}

void DragPoint::SetCorrect(bool correct) {
  DragPointAnimator* animator = _animator.get();
  if (animator == nullptr) return;
  if (correct) {
    animator->Correct();
  } else {
    animator->InCorrect();
  }
}

engine::Camera* DragPoint::camera() {
  // Retries the lookup when Awake found no main camera, and logs a failure once, not on every
  // drag.
  if (!_camera) _camera = engine::Camera::main();
  engine::Camera* found = _camera.get();
  if (found == nullptr && !_noCameraLogged) {
    _noCameraLogged = true;
    engine::Log::Error("DragPoint '" + name() + "': no main camera; drags are ignored");
  }
  return found;
}

}  // namespace Zarn::Game::LearnWrite
