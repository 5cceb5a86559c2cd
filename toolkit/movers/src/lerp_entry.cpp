/*
 * Turns one smoothing step of a velocity joint into the velocity that makes that step in the given
 * time.
 */
#include "toolkit/movers/lerp_entry.h"

namespace Zarn::Game::Movers::Core::LerpMove::Internal {

using engine::Quat;
using engine::Vec3;

// With a limit of 2, (3, 4, 0) of length 5 becomes (1.2, 1.6, 0).
Vec3 LimitVelocity(Vec3 velocity, float limit) {
  if (velocity.magnitude() <= limit) return velocity;
  return velocity.normalized() * limit;  // normalized() is zero at lengths up to 0.00001
}

void LerpEntryVelocity::Update(float dt) {
  StepVelocity(dt, [this](const auto&, Vec3 current, Vec3 next, float step) {
    return (next - current) * config.velocityScale / step;
  });
}

void LerpEntryAngularVelocity::Update(float dt) {
  StepVelocity(dt, [this](const auto& function, Quat current, Quat next, float step) {
    // next goes first: GetVelocity measures the turn from its second argument to its first.
    return function.GetVelocity(next, current, step) * config.velocityScale;
  });
}

}  // namespace Zarn::Game::Movers::Core::LerpMove::Internal
