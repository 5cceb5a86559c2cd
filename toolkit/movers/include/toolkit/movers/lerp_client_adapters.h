#pragma once

// Clients over the scene: transforms and 3D physics bodies. Each keeps a weak handle to what it
// adapts; once that is destroyed it reads zero (identity for rotations), ignores writes and
// reports itself gone, so the mover service drops its joint.

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/physics3d/body3d.h"
#include "toolkit/movers/lerp_client.h"

namespace Zarn::Game::Movers::Core {

using LerpMove::ILerpClient;
using LerpMove::ILerpClientAgularVelocity;
using LerpMove::ILerpClientVelocity;

// Its own stored value, 0 when made.
class LerpClientFloat final : public ILerpClient<float> {
 public:
  float lerpPosition() const override { return _value; }
  void SetLerpPosition(float value) override { _value = value; }

 private:
  float _value = 0.0f;
};

// Base of the transform adapters.
template <class T>
class LerpClientTransformBase : public ILerpClient<T> {
 public:
  explicit LerpClientTransformBase(engine::Transform& transform) : _transform(&transform) {}
  bool isClientAlive() const override { return static_cast<bool>(_transform); }
  engine::Transform* transform() const { return _transform.get(); }

 protected:
  engine::Ref<engine::Transform> _transform;
};

// World position.
class LerpClientTransform final : public LerpClientTransformBase<engine::Vec3> {
 public:
  using LerpClientTransformBase::LerpClientTransformBase;
  engine::Vec3 lerpPosition() const override;
  void SetLerpPosition(engine::Vec3 value) override;
};

// Local position.
class LerpClientLocalTransform final : public LerpClientTransformBase<engine::Vec3> {
 public:
  using LerpClientTransformBase::LerpClientTransformBase;
  engine::Vec3 lerpPosition() const override;
  void SetLerpPosition(engine::Vec3 value) override;
};

// Local scale.
class LerpClientScaleTransform final : public LerpClientTransformBase<engine::Vec3> {
 public:
  using LerpClientTransformBase::LerpClientTransformBase;
  engine::Vec3 lerpPosition() const override;
  void SetLerpPosition(engine::Vec3 value) override;
};

// World rotation.
class LerpClientTransformRotation final : public LerpClientTransformBase<engine::Quat> {
 public:
  using LerpClientTransformBase::LerpClientTransformBase;
  engine::Quat lerpPosition() const override;
  void SetLerpPosition(engine::Quat value) override;
};

// World rotation as Euler angles in degrees, each read back wrapped into [0, 360).
class LerpClientEuler final : public LerpClientTransformBase<engine::Vec3> {
 public:
  using LerpClientTransformBase::LerpClientTransformBase;
  engine::Vec3 lerpPosition() const override;
  void SetLerpPosition(engine::Vec3 value) override;
};

// Euler angles kept as written (370 stays 370), so a smoothed turn can go past a full circle;
// the world rotation follows each write. Reads never look at the transform, except Sync.
class LerpClientEulerProxy final : public LerpClientTransformBase<engine::Vec3> {
 public:
  explicit LerpClientEulerProxy(engine::Transform& transform);
  engine::Vec3 lerpPosition() const override { return _value; }
  void SetLerpPosition(engine::Vec3 value) override;
  // Takes the value from the transform again.
  void Sync();

 private:
  engine::Vec3 _value;
};

// Base of the body adapters.
template <class Contract>
class LerpClientBodyBase : public Contract {
 public:
  explicit LerpClientBodyBase(engine::Body3D& body) : _rigidbody(&body) {}
  bool isClientAlive() const override { return static_cast<bool>(_rigidbody); }
  engine::Body3D* rigidbody() const { return _rigidbody.get(); }

 protected:
  engine::Ref<engine::Body3D> _rigidbody;
};

// Body position.
class LerpClientRigidbody final : public LerpClientBodyBase<ILerpClient<engine::Vec3>> {
 public:
  using LerpClientBodyBase::LerpClientBodyBase;
  engine::Vec3 lerpPosition() const override;
  void SetLerpPosition(engine::Vec3 value) override;
};

// Body rotation; a write stops the body's turning first.
class LerpClientRotationRigidbody final : public LerpClientBodyBase<ILerpClient<engine::Quat>> {
 public:
  using LerpClientBodyBase::LerpClientBodyBase;
  engine::Quat lerpPosition() const override;
  void SetLerpPosition(engine::Quat value) override;
};

// Body position read, body velocity read and written.
class LerpClientVelocityRigidbody final : public LerpClientBodyBase<ILerpClientVelocity> {
 public:
  using LerpClientBodyBase::LerpClientBodyBase;
  engine::Vec3 lerpPosition() const override;
  engine::Vec3 lerpVelocity() const override;
  void SetLerpVelocity(engine::Vec3 velocity) override;
  void OnTerminateJoint() override {}
  void OnRemoveJoint() override {}
};

// Body rotation read, body angular velocity read and written.
class LerpClientAgularVelocityRigidbody final
    : public LerpClientBodyBase<ILerpClientAgularVelocity> {
 public:
  using LerpClientBodyBase::LerpClientBodyBase;
  engine::Quat lerpPosition() const override;
  engine::Vec3 lerpVelocity() const override;
  void SetLerpVelocity(engine::Vec3 velocity) override;
  void OnTerminateJoint() override {}
  void OnRemoveJoint() override {}
};

}  // namespace Zarn::Game::Movers::Core
