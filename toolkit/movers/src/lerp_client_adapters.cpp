/*
 * Lets a mover read and write one quantity of a transform or a 3D body: position, scale, rotation,
 * Euler angles or velocity. The object is looked up at the moment of use; once it is destroyed the
 * lookup gives null, writes to it do nothing, and reads that go to it fall back to zero or
 * identity. That fallback looks like a real value, so isClientAlive is what tells a destroyed
 * object from one at the origin.
 */
#include "toolkit/movers/lerp_client_adapters.h"

namespace Zarn::Game::Movers::Core {

using engine::Quat;
using engine::Vec3;

Vec3 LerpClientTransform::lerpPosition() const {
  const engine::Transform* t = _transform.get();
  return t != nullptr ? t->position() : Vec3::zero;
}
void LerpClientTransform::SetLerpPosition(Vec3 value) {
  if (engine::Transform* t = _transform.get()) t->SetPosition(value);
}

Vec3 LerpClientLocalTransform::lerpPosition() const {
  const engine::Transform* t = _transform.get();
  return t != nullptr ? t->localPosition() : Vec3::zero;
}
void LerpClientLocalTransform::SetLerpPosition(Vec3 value) {
  if (engine::Transform* t = _transform.get()) t->SetLocalPosition(value);
}

Vec3 LerpClientScaleTransform::lerpPosition() const {
  const engine::Transform* t = _transform.get();
  return t != nullptr ? t->localScale() : Vec3::zero;
}
void LerpClientScaleTransform::SetLerpPosition(Vec3 value) {
  if (engine::Transform* t = _transform.get()) t->SetLocalScale(value);
}

Quat LerpClientTransformRotation::lerpPosition() const {
  const engine::Transform* t = _transform.get();
  return t != nullptr ? t->rotation() : Quat::identity;
}
void LerpClientTransformRotation::SetLerpPosition(Quat value) {
  if (engine::Transform* t = _transform.get()) t->SetRotation(value);
}

// The angles are read back from the transform and come wrapped: a written 370 reads as 10 and -30
// as 330. A target of 370 therefore does not compare equal to what is read here.
Vec3 LerpClientEuler::lerpPosition() const {
  const engine::Transform* t = _transform.get();
  return t != nullptr ? t->eulerAngles() : Vec3::zero;
}
void LerpClientEuler::SetLerpPosition(Vec3 value) {
  if (engine::Transform* t = _transform.get()) t->SetEulerAngles(value);
}

LerpClientEulerProxy::LerpClientEulerProxy(engine::Transform& transform)
    : LerpClientTransformBase(transform), _value(transform.eulerAngles()) {}

// Keeps the value as given beside the transform, so 370 stays 370 for the next read. It is stored
// even when the transform is gone.
void LerpClientEulerProxy::SetLerpPosition(Vec3 value) {
  _value = value;
  if (engine::Transform* t = _transform.get()) t->SetEulerAngles(value);
}

// Needed after other code has turned the transform, since reads use _value alone. It takes the
// wrapped angles, so a held 370 becomes 10.
void LerpClientEulerProxy::Sync() {
  if (const engine::Transform* t = _transform.get()) _value = t->eulerAngles();
}

Vec3 LerpClientRigidbody::lerpPosition() const {
  const engine::Body3D* body = _rigidbody.get();
  return body != nullptr ? body->position() : Vec3::zero;
}
void LerpClientRigidbody::SetLerpPosition(Vec3 value) {
  if (engine::Body3D* body = _rigidbody.get()) body->SetPosition(value);
}

Quat LerpClientRotationRigidbody::lerpPosition() const {
  const engine::Body3D* body = _rigidbody.get();
  return body != nullptr ? body->rotation() : Quat::identity;
}
void LerpClientRotationRigidbody::SetLerpPosition(Quat value) {
  engine::Body3D* body = _rigidbody.get();
  if (body == nullptr) return;
  // Without this the next physics step would go on turning the body away from the rotation written
  // below.
  body->SetAngularVelocity(Vec3::zero);
  body->SetRotation(value);
}

Vec3 LerpClientVelocityRigidbody::lerpPosition() const {
  const engine::Body3D* body = _rigidbody.get();
  return body != nullptr ? body->position() : Vec3::zero;
}
Vec3 LerpClientVelocityRigidbody::lerpVelocity() const {
  const engine::Body3D* body = _rigidbody.get();
  return body != nullptr ? body->velocity() : Vec3::zero;
}
// Changes the velocity and not the position; lerpPosition shows the effect once physics has moved
// the body.
void LerpClientVelocityRigidbody::SetLerpVelocity(Vec3 velocity) {
  if (engine::Body3D* body = _rigidbody.get()) body->SetVelocity(velocity);
}

Quat LerpClientAgularVelocityRigidbody::lerpPosition() const {
  const engine::Body3D* body = _rigidbody.get();
  return body != nullptr ? body->rotation() : Quat::identity;
}
Vec3 LerpClientAgularVelocityRigidbody::lerpVelocity() const {
  const engine::Body3D* body = _rigidbody.get();
  return body != nullptr ? body->angularVelocity() : Vec3::zero;
}
void LerpClientAgularVelocityRigidbody::SetLerpVelocity(Vec3 velocity) {
  if (engine::Body3D* body = _rigidbody.get()) body->SetAngularVelocity(velocity);
}

}  // namespace Zarn::Game::Movers::Core
