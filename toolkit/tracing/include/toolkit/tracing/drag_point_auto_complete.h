#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/math/vec2.h"
#include "toolkit/splines/spline_geometry.h"
#include "toolkit/splines/zarn_spline.h"
#include "toolkit/tracing/drag_point.h"
#include "toolkit/tracing/drag_point_animator.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Game::LearnWrite {

// Finishes a nearly traced stroke by itself: a drag that ends at _autoCompleteCondition or more
// (and below 1) sets the thumb's "AutoComplete" trigger, whose animation drives _animatorAmount
// from 0 to 1; after every frame from then on the thumb glides from where the drag ended towards
// the end of the stroke and reports each step. Once started it reports after every frame for the
// rest of its life, the full amount included: callers act on the first amount of 1.
class DragPointAutoComplete : public engine::Behaviour {
  ENGINE_COMPONENT(DragPointAutoComplete, "Zarn.Game.LearnWrite.DragPointAutoComplete");

 public:
  static void Describe(engine::TypeBuilder<DragPointAutoComplete>& b);

  void UpdateAmountHandler(float amount);
  void TryComplete(engine::Vec2 vector2);

  bool completeActive() const { return _completeActive; }
  // What the auto-complete animation writes.
  void SetAnimatorAmount(float amount) { _animatorAmount = amount; }

  void SetSpline(engine::Ref<Splines::ZarnSpline> spline) { _spline = spline; }
  void SetAnimator(engine::Ref<DragPointAnimator> animator) { _animator = animator; }

 private:
  void Awake();
  void AfterUpdate();

  float _autoCompleteCondition = 0.8f;
  engine::Ref<Splines::ZarnSpline> _spline;
  engine::Ref<DragPointAnimator> _animator;
  float _animatorAmount = 0.0f;
  bool _completeActive = false;
  float _amount = 0.0f;
  float _startAmount = -1.0f;
  Splines::Core::ZarnSplineGeometry _splineGeometry;
  engine::Ref<DragPoint> _dragPoint;
};

}  // namespace Zarn::Game::LearnWrite
