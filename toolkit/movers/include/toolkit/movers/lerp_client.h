#pragma once

// What the mover service smooths: a client reads and writes one quantity of something in the
// scene, a target only holds the value to approach.

#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace Zarn::Game::Movers::Core::LerpMove {

// Common to every client: whether what it adapts still exists. The service drops the joint of a
// client that is gone instead of writing to a destroyed object.
class ILerpClientLifetime {
 public:
  virtual ~ILerpClientLifetime() = default;
  virtual bool isClientAlive() const { return true; }
};

template <class T>
class ILerpClient : public ILerpClientLifetime {
 public:
  virtual T lerpPosition() const = 0;
  virtual void SetLerpPosition(T value) = 0;
};

// A physics body moved by its velocity towards a target position.
class ILerpClientVelocity : public ILerpClientLifetime {
 public:
  virtual engine::Vec3 lerpPosition() const = 0;
  virtual engine::Vec3 lerpVelocity() const = 0;
  virtual void SetLerpVelocity(engine::Vec3 velocity) = 0;
  virtual void OnTerminateJoint() = 0;
  virtual void OnRemoveJoint() = 0;
};

// A physics body turned by its angular velocity (degrees per second) towards a target rotation.
class ILerpClientAgularVelocity : public ILerpClientLifetime {
 public:
  virtual engine::Quat lerpPosition() const = 0;
  virtual engine::Vec3 lerpVelocity() const = 0;
  virtual void SetLerpVelocity(engine::Vec3 velocity) = 0;
  virtual void OnTerminateJoint() = 0;
  virtual void OnRemoveJoint() = 0;
};

// A plain holder of one value: the target of a joint made without one.
template <class T>
class LerpClient final : public ILerpClient<T> {
 public:
  LerpClient() = default;
  explicit LerpClient(T value) : _value(value) {}

  T lerpPosition() const override { return _value; }
  void SetLerpPosition(T value) override { _value = value; }

 private:
  T _value{};
};

}  // namespace Zarn::Game::Movers::Core::LerpMove
