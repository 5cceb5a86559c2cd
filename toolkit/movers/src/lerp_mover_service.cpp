/*
 * Drives the joint passes from the component's callbacks: Update runs the frame pass and
 * PhysicsStep the physics-step pass, both with the time that DeltaTime picks.
 */
#include "toolkit/movers/lerp_mover_service.h"

#include "engine/core/time.h"
#include "engine/reflect/type_builder.h"

namespace Zarn::Game::Movers {

void LerpMoverService::Describe(engine::TypeBuilder<LerpMoverService>& b) {
  // These strings are the names by which content sets the fields, so renaming one breaks content
  // that uses it.
  b.name(std::string(kEngineTypeName))
      .field("config", &LerpMoverService::config)
      .field("velocityJointConfig", &LerpMoverService::velocityJointConfig)
      .field("angularVelocityJointConfig", &LerpMoverService::angularVelocityJointConfig)
      .field("unscaledTime", &LerpMoverService::unscaledTime);
}

// _service is left out on purpose of the list and starts empty with its own pool. A new setting
// must be added here by hand, or copies will get its default.
LerpMoverService::LerpMoverService(const LerpMoverService& other)
    : engine::Behaviour(other),
      config(other.config),
      velocityJointConfig(other.velocityJointConfig),
      angularVelocityJointConfig(other.angularVelocityJointConfig),
      unscaledTime(other.unscaledTime) {}

float LerpMoverService::DeltaTime() const {
  return static_cast<float>(unscaledTime ? engine::Time::unscaledDeltaTime()
                                         : engine::Time::deltaTime());
}

void LerpMoverService::Update() { _service.Update(DeltaTime()); }

void LerpMoverService::PhysicsStep() { _service.PhysicsStepUpdate(DeltaTime()); }

}  // namespace Zarn::Game::Movers
