#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/event/event.h"
#include "engine/core/ref.h"
#include "engine/graphics/camera.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "toolkit/splines/spline_geometry.h"
#include "toolkit/splines/zarn_spline.h"
#include "toolkit/tracing/drag_point_animator.h"
#include "toolkit/tracing/drag_point_events.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Game::LearnWrite {

// The thumb the child drags along one stroke of a letter. Every drag position is projected onto
// the stroke inside a small window around the progress reached so far; an accepted position moves
// the thumb there and reports the progress (global u of the stroke, 0 to 1) through
// OnUpdateAmount, a wrong move is reported through OnIncorrectAmount and ends the gesture. The
// progress never goes back, and a complete stroke (1 or more) ignores further drags.
//
// Strict mode rejects a finger farther than _widthRange from the stroke, and one that fell more
// than _backThreshold behind; lenient mode (_softError) only ignores backward positions and lets
// the thumb follow a finger off the stroke, with the animator's bool telling whether it is on it.
class DragPoint : public engine::Behaviour {
  ENGINE_COMPONENT(DragPoint, "Zarn.Game.LearnWrite.DragPoint");

 public:
  static void Describe(engine::TypeBuilder<DragPoint>& b);

  // Judges one world position; `limit` applies the width test of strict mode.
  void ApplyThumbProjection(engine::Vec3 worldP, bool limit);
  // Handlers of the thumb's pointer relay, screen positions.
  void ThumbOnDrag(engine::Vec2 p);
  void ThumbOnClick(engine::Vec2 p);
  // Sets the progress and reports it.
  void UpdateAmount(float amount);

  // Where the camera's ray through the screen point meets the plane z = 0 (x and y of the hit);
  // a ray parallel to the plane gives the ray's origin.
  static engine::Vec2 Raycast(const engine::Camera& mainCamera, engine::Vec2 screenPosition);

  float amount() const { return _amount; }

  // The progress after each accepted step; the same value as amount().
  engine::Event<float> OnUpdateAmount;
  // The u, clamped to [0, 1], of a rejected position.
  engine::Event<float> OnIncorrectAmount;

  // Content and test setup.
  void SetSpline(engine::Ref<Splines::ZarnSpline> spline) { _spline = spline; }
  void SetAnimator(engine::Ref<DragPointAnimator> animator) { _animator = animator; }
  void SetSoftError(bool softError) { _softError = softError; }
  void SetPointShape(bool pointShape) { _pointShape = pointShape; }

 private:
  void Awake();
  void Start();

  void CompleteByClick();
  // Ends the current gesture: the relay ignores it to its end.
  void CancelDrag();
  void SetCorrect(bool correct);
  engine::Camera* camera();

  engine::Ref<DragPointAnimator> _animator;
  float _amount = 0.0f;
  engine::Ref<Splines::ZarnSpline> _spline;
  float _forwardRange = 0.05f;
  float _backwardRange = 0.05f;
  float _widthRange = 0.75f;
  float _backThreshold = 0.15f;
  bool _softError = false;
  bool _pointShape = false;

  engine::Ref<DragPointEvents> _dragPoint;
  Splines::Core::ZarnSplineGeometry _splineGeometry;
  engine::Ref<engine::Camera> _camera;
  bool _noCameraLogged = false;
};

}  // namespace Zarn::Game::LearnWrite
