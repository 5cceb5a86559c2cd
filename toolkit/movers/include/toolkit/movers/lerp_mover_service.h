#pragma once

// The scene's mover service: smooths every registered client towards its target, value joints
// once per frame and velocity joints once per physics step. Every joint gets its own copy of the
// service's settings as they are when it is made.

#include <memory>
#include <utility>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "toolkit/movers/lerp_config.h"
#include "toolkit/movers/lerp_mover_service_internal.h"

namespace Zarn::Game::Movers {

using Core::LerpMove::ILerpClient;
using Core::LerpMove::ILerpClientAgularVelocity;
using Core::LerpMove::ILerpClientVelocity;
using Core::LerpMove::LerpConfig;
using Core::LerpMove::LerpJoint;
using Core::LerpMove::LerpJointAgularVelocity;
using Core::LerpMove::LerpJointVelocity;
using Core::LerpMove::VelocityJointConfig;

class LerpMoverService : public engine::Behaviour {
  ENGINE_COMPONENT(LerpMoverService, "Zarn.Game.Movers.LerpMoverService");

 public:
  static void Describe(engine::TypeBuilder<LerpMoverService>& b);

  LerpMoverService() = default;
  // Copies the settings; the copy starts with no joints.
  LerpMoverService(const LerpMoverService& other);

  // Towards a new holder of the client's current value.
  template <class T>
  LerpJoint<T> AddJoint(std::shared_ptr<ILerpClient<T>> client) {
    return _service.AddJoint<T>(std::move(client), config);
  }
  template <class T>
  LerpJoint<T> AddJoint(std::shared_ptr<ILerpClient<T>> client,
                        std::shared_ptr<ILerpClient<T>> target) {
    return _service.AddJoint<T>(std::move(client), std::move(target), config);
  }
  LerpJointVelocity AddJoint(std::shared_ptr<ILerpClientVelocity> client) {
    return _service.AddVelocityJoint(std::move(client), velocityJointConfig);
  }
  LerpJointVelocity AddJoint(std::shared_ptr<ILerpClientVelocity> client,
                             std::shared_ptr<ILerpClient<engine::Vec3>> target) {
    return _service.AddVelocityJoint(std::move(client), std::move(target), velocityJointConfig);
  }
  LerpJointAgularVelocity AddJoint(std::shared_ptr<ILerpClientAgularVelocity> client,
                                   std::shared_ptr<ILerpClient<engine::Quat>> target) {
    return _service.AddVelocityJoint(std::move(client), std::move(target),
                                     angularVelocityJointConfig);
  }

  Core::LerpMove::Internal::LerpMoverServiceInternal& service() { return _service; }

  LerpConfig config;
  VelocityJointConfig velocityJointConfig;
  VelocityJointConfig angularVelocityJointConfig;
  // Smooth by unscaled time, so a paused game still moves.
  bool unscaledTime = false;

 private:
  void Update();
  void PhysicsStep();
  float DeltaTime() const;

  Core::LerpMove::Internal::LerpMoverServiceInternal _service;
};

}  // namespace Zarn::Game::Movers
