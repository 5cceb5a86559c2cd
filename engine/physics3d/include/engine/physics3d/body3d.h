#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "engine/reflect/type_builder.h"

namespace engine {

namespace detail {
class Physics3DWorld;
}

// A 3D rigid body: its position and rotation are its object's world pose. While live and not
// kinematic, the physics step moves it by its velocity and turns it by its angular velocity.
// There is no gravity and no collision response: 3D colliders only report trigger contacts.
class Body3D : public Behaviour {
  ENGINE_COMPONENT(Body3D, "Engine.Body3D");

 public:
  static void Describe(TypeBuilder<Body3D>& b);

  Body3D() = default;
  Body3D(const Body3D& other);
  Body3D& operator=(const Body3D&) = delete;
  ~Body3D() override;

  Vec3 position() const;
  void SetPosition(Vec3 position);
  Quat rotation() const;
  void SetRotation(Quat rotation);

  // World units per second.
  Vec3 velocity() const { return _velocity; }
  void SetVelocity(Vec3 velocity) { _velocity = velocity; }
  // About the world axes, in degrees per second: the direction is the axis, the length the rate.
  Vec3 angularVelocity() const { return _angularVelocity; }
  void SetAngularVelocity(Vec3 degreesPerSecond) { _angularVelocity = degreesPerSecond; }
  // A kinematic body keeps still unless moved by code.
  bool isKinematic() const { return _isKinematic; }
  void SetIsKinematic(bool kinematic) { _isKinematic = kinematic; }

 private:
  friend class detail::Physics3DWorld;

  void OnEnable();
  void OnDisable();

  Vec3 _velocity;
  Vec3 _angularVelocity;
  bool _isKinematic = false;
  std::uint32_t _worldSlot = 0xFFFFFFFFu;
};

}  // namespace engine
