#pragma once

// The caller's handle to one registration: change the target, enable, remove or terminate.
// Joints are small copyable handles; copies share the registration.

#include <memory>
#include <utility>

#include "engine/core/event/event.h"
#include "toolkit/movers/lerp_entry.h"

namespace Zarn::Game::Movers::Core::LerpMove {

template <class T>
class LerpJointBase {
 public:
  virtual ~LerpJointBase() = default;

  virtual bool enabled() const = 0;
  // false freezes the joint (no movement, no events) without removing it.
  virtual void SetEnabled(bool enabled) = 0;
  // Each change from not equal to equal.
  virtual engine::Event<>& onEqual() = 0;
  // After the registration has left the service (not when another joint replaced it).
  virtual engine::Event<>& onFinish() = 0;
  virtual ILerpClient<T>& target() const = 0;
  // Keeps moving; leaves on the first pass in which the client is equal after its step.
  virtual void Remove() = 0;
  // Leaves on the next pass of its kind without a further step.
  virtual void Terminate(TerminateFlags flags = TerminateFlags::None) = 0;

  void SetTargetPosition(T value) { target().SetLerpPosition(value); }

 protected:
  LerpJointBase() = default;
  LerpJointBase(const LerpJointBase&) = default;
  LerpJointBase& operator=(const LerpJointBase&) = default;
};

template <class T>
class LerpJoint final : public LerpJointBase<T> {
 public:
  explicit LerpJoint(std::shared_ptr<Internal::LerpEntry<T>> entry) : _entry(std::move(entry)) {}

  bool enabled() const override { return _entry->enabled; }
  void SetEnabled(bool enabled) override { _entry->enabled = enabled; }
  engine::Event<>& onEqual() override { return _entry->onEqual(); }
  engine::Event<>& onFinish() override { return _entry->onFinish(); }
  ILerpClient<T>& target() const override { return _entry->target(); }
  void Remove() override { _entry->isRemoved = true; }
  // The flags mean nothing to a value joint.
  void Terminate(TerminateFlags = TerminateFlags::None) override { _entry->isTerminated = true; }

  // This joint's own settings; changing them affects this joint alone.
  LerpConfig& config() const { return _entry->config; }
  ILerpClient<T>& client() const { return _entry->client(); }
  bool isFinish() const { return _entry->isFinish; }
  bool isRemoved() const { return _entry->isRemoved; }
  bool isEqual() const { return _entry->isEqual; }
  // The client takes the target's value at once.
  void Apply() const { _entry->Apply(); }

 private:
  std::shared_ptr<Internal::LerpEntry<T>> _entry;
};

namespace Internal {

// What the velocity and angular velocity joints share: a body pushed towards its target.
template <class T, class Entry>
class BodyJoint : public LerpJointBase<T> {
 public:
  explicit BodyJoint(std::shared_ptr<Entry> entry) : _entry(std::move(entry)) {}

  bool enabled() const override { return _entry->enabled; }
  void SetEnabled(bool enabled) override { _entry->enabled = enabled; }
  engine::Event<>& onEqual() override { return _entry->onEqual(); }
  engine::Event<>& onFinish() override { return _entry->onFinish(); }
  ILerpClient<T>& target() const override { return _entry->target(); }
  void Remove() override {
    _entry->isRemoved = true;
    _entry->client().OnRemoveJoint();
  }
  // Also cuts the body's velocity at once: to nothing with ResetInertia, else to the joint's
  // terminateVelocityLimit.
  void Terminate(TerminateFlags flags = TerminateFlags::None) override {
    _entry->isTerminated = true;
    auto& client = _entry->client();
    client.OnTerminateJoint();
    const float limit =
        HasFlag(flags, TerminateFlags::ResetInertia) ? 0.0f : _entry->config.terminateVelocityLimit;
    client.SetLerpVelocity(LimitVelocity(client.lerpVelocity(), limit));
  }

  VelocityJointConfig& config() const { return _entry->config; }
  bool isFinish() const { return _entry->isFinish; }
  bool isRemoved() const { return _entry->isRemoved; }

 private:
  std::shared_ptr<Entry> _entry;
};

}  // namespace Internal

class LerpJointVelocity final
    : public Internal::BodyJoint<engine::Vec3, Internal::LerpEntryVelocity> {
 public:
  using BodyJoint::BodyJoint;
};

class LerpJointAgularVelocity final
    : public Internal::BodyJoint<engine::Quat, Internal::LerpEntryAngularVelocity> {
 public:
  using BodyJoint::BodyJoint;
};

}  // namespace Zarn::Game::Movers::Core::LerpMove
