#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_handle.h"
#include "toolkit/splines/spline_geometry.h"
#include "toolkit/splines/zarn_spline.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Game::LearnWrite {

// Shakes the thumb's view sideways to the stroke where the last wrong move was made. It shakes
// each time it is enabled (the thumb's content enables it when a wrong move shows, through its
// animator states) and puts the view back when it is disabled.
class DragPointNormal : public engine::Behaviour {
  ENGINE_COMPONENT(DragPointNormal, "Zarn.Game.LearnWrite.DragPointNormal");

 public:
  static void Describe(engine::TypeBuilder<DragPointNormal>& b);

  // The u of the last wrong move.
  float u = 0.0f;

  bool active() const { return _active; }
  void SetSpline(engine::Ref<Splines::ZarnSpline> spline) { _spline = spline; }
  void SetView(engine::Ref<engine::Transform> view) { _view = view; }

 private:
  void Awake();
  void OnEnable();
  void OnDisable();
  void RememberWrongMove(float wrongU) { u = wrongU; }

  engine::Ref<Splines::ZarnSpline> _spline;
  engine::Ref<engine::Transform> _view;
  Splines::Core::ZarnSplineGeometry _splineGeometry;
  bool _active = false;
  engine::TweenHandle _tween;
};

}  // namespace Zarn::Game::LearnWrite
