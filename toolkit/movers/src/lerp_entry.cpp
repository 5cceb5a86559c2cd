#include "toolkit/movers/lerp_entry.h"

#include "engine/math/mathf.h"

namespace Zarn::Game::Movers::Core::LerpMove::Internal {

using engine::Quat;
using engine::Vec3;

Vec3 LimitVelocity(Vec3 velocity, float limit) {
  if (velocity.magnitude() <= limit) return velocity;
  return velocity.normalized() * limit;  // normalized() is zero at lengths up to 0.00001
}

void LerpEntryVelocity::Update(float dt) {
  if (!enabled) return;
  const auto& function = LerpFunctionFactory::GetExactLerpFunction<Vec3>();
  const Vec3 current = client().lerpPosition();
  const Vec3 goal = target().lerpPosition();
  const Vec3 next = function.Lerp(current, goal, config.k * dt);
  Vec3 velocity = Vec3::zero;
  if (dt > engine::Mathf::Epsilon) {
    velocity = LimitVelocity((next - current) * config.velocityScale / dt, config.velocityLimit);
  }
  // The test is on where the body is, not where this step would take it.
  if (function.IsEqual(current, goal, config.eps)) {
    SetEqual(true);
    client().SetLerpVelocity(Vec3::zero);
  } else {
    SetEqual(false);
    client().SetLerpVelocity(velocity);
  }
}

void LerpEntryAngularVelocity::Update(float dt) {
  if (!enabled) return;
  const auto& function = LerpFunctionFactory::GetExactLerpFunction<Quat>();
  const Quat current = client().lerpPosition();
  const Quat goal = target().lerpPosition();
  const Quat next = function.Lerp(current, goal, config.k * dt);
  Vec3 velocity = Vec3::zero;
  if (dt > engine::Mathf::Epsilon) {
    velocity = LimitVelocity(function.GetVelocity(next, current, dt) * config.velocityScale,
                             config.velocityLimit);
  }
  if (function.IsEqual(current, goal, config.eps)) {
    SetEqual(true);
    client().SetLerpVelocity(Vec3::zero);
  } else {
    SetEqual(false);
    client().SetLerpVelocity(velocity);
  }
}

}  // namespace Zarn::Game::Movers::Core::LerpMove::Internal
