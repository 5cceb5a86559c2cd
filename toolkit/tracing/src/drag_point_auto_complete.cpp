/*
 * Finishes a stroke for the player when the thumb is released far enough along it. DragPoint's
 * event keeps _amount current, the end of a drag starts the glide, and AfterUpdate then moves the
 * thumb by the progress the animation writes into _animatorAmount.
 */
#include "toolkit/tracing/drag_point_auto_complete.h"

#include <string>

#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "toolkit/tracing/drag_point_events.h"

namespace Zarn::Game::LearnWrite {

void DragPointAutoComplete::Describe(engine::TypeBuilder<DragPointAutoComplete>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_autoCompleteCondition", &DragPointAutoComplete::_autoCompleteCondition)
      .field("_spline", &DragPointAutoComplete::_spline)
      .field("_animator", &DragPointAutoComplete::_animator)
      .field("_animatorAmount", &DragPointAutoComplete::_animatorAmount);
}

void DragPointAutoComplete::Awake() {
  _dragPoint = GetComponent<DragPoint>();
  const engine::Ref<DragPointAutoComplete> self(this);
  if (DragPoint* dragPoint = _dragPoint.get()) {
    dragPoint->OnUpdateAmount += engine::Bind(self, &DragPointAutoComplete::UpdateAmountHandler);
  }
  if (auto* events = GetComponent<DragPointEvents>()) {
    events->dragEnd += engine::Bind(self, &DragPointAutoComplete::TryComplete);
  }
  if (const Splines::ZarnSpline* spline = _spline.get()) {
    spline->CopyToWorld(_splineGeometry);
  } else {
    engine::Log::Error("DragPointAutoComplete '" + name() +
                       "': no stroke spline is set; the glide leaves the thumb where it is");
  }
}

void DragPointAutoComplete::UpdateAmountHandler(float amount) { _amount = amount; }

void DragPointAutoComplete::TryComplete(engine::Vec2 /*vector2*/) {
  if (_amount >= 1.0f || _amount < _autoCompleteCondition) return;
  // A start of -1 or less means none is stored yet. A second release during the glide keeps the
  // first start; otherwise the thumb would jump ahead.
  if (_startAmount <= -1.0f) _startAmount = _amount;
  _completeActive = true;
  if (DragPointAnimator* animator = _animator.get()) animator->AutoComplete();
}

void DragPointAutoComplete::AfterUpdate() {
  if (!_completeActive) return;
  DragPoint* dragPoint = _dragPoint.get();
  if (dragPoint == nullptr) return;
  // Maps the animation's 0 to 1 onto the rest of the stroke: from a start of 0.8, an
  // _animatorAmount of 0.5 gives 0.9.
  const float a = _startAmount + _animatorAmount * (1.0f - _startAmount);
  dragPoint->UpdateAmount(a);
  // Without a spline the amount still advances, so the stroke can complete while the thumb stays
  // put.
  if (_splineGeometry.points().empty()) return;
  dragPoint->transform().SetPosition(_splineGeometry.GetPointInfo(a).position);
}

}  // namespace Zarn::Game::LearnWrite
