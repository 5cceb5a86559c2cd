/*
 * Defines the shared instances and the quaternion maths behind rotation joints.
 */
#include "toolkit/movers/lerp_functions.h"

namespace Zarn::Game::Movers::Core::LerpMove {

using engine::Quat;
using engine::Vec3;

const LerpFunctionFloat LerpFunctionFloat::instance;
const LerpFunctionVector3 LerpFunctionVector3::instance;
const LerpFunctionQuaternion LerpFunctionQuaternion::instance;

Quat LerpFunctionQuaternion::Lerp(Quat a, Quat b, float t) const { return Quat::Lerp(a, b, t); }

bool LerpFunctionQuaternion::IsEqual(Quat a, Quat b, float e) const {
  // For unit quaternions an e of 0.001 needs a dot above 0.999, so rotations less than about 5
  // degrees apart count as equal.
  return Quat::Dot(a, b) > 1.0f - e;
}

Vec3 LerpFunctionQuaternion::GetVelocity(Quat a, Quat b, float t) const {
  const Quat difference = a * Quat::Inverse(b);
  float angleDegrees = 0.0f;
  Vec3 axis;
  difference.ToAngleAxis(angleDegrees, axis);
  // 30 degrees with t = 0.5 gives a length of 60; t must not be zero.
  return axis * angleDegrees / t;
}

}  // namespace Zarn::Game::Movers::Core::LerpMove
