/*
 * Lets callers read or write a position or velocity without knowing where it is kept. One
 * implementation holds the value itself and can be written; the other reads a physics body and
 * offers no setter.
 */
#pragma once

// Positions and velocities behind getter and setter interfaces.

#include "engine/core/ref.h"
#include "engine/math/vec3.h"
#include "engine/physics3d/body3d.h"

namespace Zarn::CoreUtils::Sources::Core {

class IPositionGetter {
 public:
  virtual ~IPositionGetter() = default;
  virtual engine::Vec3 position() const = 0;
};

class IPositionSetter {
 public:
  virtual ~IPositionSetter() = default;
  virtual void SetPosition(engine::Vec3 position) = 0;
};

class IVelocityGetter {
 public:
  virtual ~IVelocityGetter() = default;
  virtual engine::Vec3 velocity() const = 0;
};

class IVelocitySetter {
 public:
  virtual ~IVelocitySetter() = default;
  virtual void SetVelocity(engine::Vec3 velocity) = 0;
};

// A plain stored position.
class Position final : public IPositionGetter, public IPositionSetter {
 public:
  Position() = default;
  explicit Position(engine::Vec3 value) : _position(value) {}
  engine::Vec3 position() const override { return _position; }
  void SetPosition(engine::Vec3 position) override { _position = position; }

 private:
  engine::Vec3 _position;
};

// A 3D physics body's position; zero once the body is gone.
class PositionGetterRigidbody final : public IPositionGetter {
 public:
  explicit PositionGetterRigidbody(engine::Body3D& body) : _rigidbody(&body) {}
  // Reads the body on each call and caches nothing, so the result follows its movement. A zero
  // result can mean a body at the origin or one that is gone.
  engine::Vec3 position() const override {
    const engine::Body3D* body = _rigidbody.get();
    return body != nullptr ? body->position() : engine::Vec3::zero;
  }

 private:
  // Looked up through get() before each use, as the body may disappear while this object lives on.
  engine::Ref<engine::Body3D> _rigidbody;
};

}  // namespace Zarn::CoreUtils::Sources::Core
