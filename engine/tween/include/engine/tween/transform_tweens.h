#pragma once

// Tweens of a Transform. Each makes a tween whose target is the transform, so it is killed (never
// completed) once the transform's object is destroyed, and Tweens::KillTarget(transform) finds it.
// Start values are read when the tween starts.
//
// The X and Y forms change one axis and leave the others as they are at each update, so two of
// them on different axes can run together.

#include "engine/core/transform.h"
#include "engine/math/vec3.h"
#include "engine/tween/tween_handle.h"

namespace engine {

TweenHandle TweenMove(Transform& transform, Vec3 end, double duration);
TweenHandle TweenMoveX(Transform& transform, float endX, double duration);
TweenHandle TweenMoveY(Transform& transform, float endY, double duration);
TweenHandle TweenLocalMove(Transform& transform, Vec3 end, double duration);
TweenHandle TweenLocalMoveX(Transform& transform, float endX, double duration);
TweenHandle TweenLocalMoveY(Transform& transform, float endY, double duration);

// Local scale.
TweenHandle TweenScale(Transform& transform, Vec3 end, double duration);
TweenHandle TweenScale(Transform& transform, float end, double duration);

// Euler angles in degrees. Each axis turns the short way round to the end angle (from 350 to 10
// is +20 degrees), as a rotation "to" an orientation should.
TweenHandle TweenRotate(Transform& transform, Vec3 endEuler, double duration);
TweenHandle TweenLocalRotate(Transform& transform, Vec3 endEuler, double duration);

// Punches: the value swings around where it started and ends exactly there. With t the fraction
// of time, the offset is punch x PunchWave(t, vibrato, elasticity) (see below). Linear time.
TweenHandle TweenPunchScale(Transform& transform, Vec3 punch, double duration, int vibrato = 10,
                            float elasticity = 1.0f);
// The local position.
TweenHandle TweenPunchPosition(Transform& transform, Vec3 punch, double duration, int vibrato = 10,
                               float elasticity = 1.0f);

// The punch offset at time fraction t (0 at t = 0 and t = 1):
//   vibrato >= 1: (1 - t) x sin(2 pi x vibrato x t), the negative (overshoot) side scaled by
//                 elasticity (0..1);
//   vibrato 0:    sin(pi x t), one swing out and back without a rebound.
double PunchWave(double t, int vibrato, double elasticity);

// Moves to `end` (world position) while hopping `jumps` times, each hop a parabola `power` units
// high above the straight line; the ease shapes the travel, the hops follow linear time.
TweenHandle TweenJump(Transform& transform, Vec3 end, float power, int jumps, double duration);

}  // namespace engine
