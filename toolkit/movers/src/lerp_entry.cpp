#include "toolkit/movers/lerp_entry.h"

#include "engine/math/mathf.h"

namespace Zarn::Game::Movers::Core::LerpMove::Internal {

using engine::Quat;
using engine::Vec3;

Vec3 LimitVelocity(Vec3 velocity, float limit) {
  if (velocity.magnitude() <= limit) return velocity;
  return velocity.normalized() * limit;  // normalized() is zero at lengths up to 0.00001
}

LerpEntryVelocity::LerpEntryVelocity(std::shared_ptr<ILerpClientVelocity> clientValue,
                                     std::shared_ptr<ILerpClient<Vec3>> targetValue,
                                     VelocityJointConfig settings)
    : LerpEntryBase(ClientIdentity(clientValue.get()), true),
      client(std::move(clientValue)),
      target(std::move(targetValue)),
      config(settings),
      _lerpFunction(&LerpFunctionFactory::GetLerpFunction<Vec3>()) {}

void LerpEntryVelocity::Update(float dt) {
  if (!enabled) return;
  const Vec3 current = client->lerpPosition();
  const Vec3 goal = target->lerpPosition();
  const Vec3 next = _lerpFunction->Lerp(current, goal, config.k * dt);
  Vec3 velocity = Vec3::zero;
  if (dt > engine::Mathf::Epsilon) {
    velocity = LimitVelocity((next - current) * config.velocityScale / dt, config.velocityLimit);
  }
  // The test is on where the body is, not where this step would take it.
  if (_lerpFunction->IsEqual(current, goal, config.eps)) {
    SetEqual(true);
    client->SetLerpVelocity(Vec3::zero);
  } else {
    SetEqual(false);
    client->SetLerpVelocity(velocity);
  }
}

LerpEntryAngularVelocity::LerpEntryAngularVelocity(
    std::shared_ptr<ILerpClientAgularVelocity> clientValue,
    std::shared_ptr<ILerpClient<Quat>> targetValue, VelocityJointConfig settings)
    : LerpEntryBase(ClientIdentity(clientValue.get()), true),
      client(std::move(clientValue)),
      target(std::move(targetValue)),
      config(settings),
      _lerpFunction(&LerpFunctionFactory::GetLerpFunction<Quat>()),
      _lerpVelocityFunction(&LerpFunctionFactory::GetLerpVelocityFunction<Quat, Vec3>()) {}

void LerpEntryAngularVelocity::Update(float dt) {
  if (!enabled) return;
  const Quat current = client->lerpPosition();
  const Quat goal = target->lerpPosition();
  const Quat next = _lerpFunction->Lerp(current, goal, config.k * dt);
  Vec3 velocity = Vec3::zero;
  if (dt > engine::Mathf::Epsilon) {
    velocity =
        LimitVelocity(_lerpVelocityFunction->GetVelocity(next, current, dt) * config.velocityScale,
                      config.velocityLimit);
  }
  if (_lerpFunction->IsEqual(current, goal, config.eps)) {
    SetEqual(true);
    client->SetLerpVelocity(Vec3::zero);
  } else {
    SetEqual(false);
    client->SetLerpVelocity(velocity);
  }
}

}  // namespace Zarn::Game::Movers::Core::LerpMove::Internal
