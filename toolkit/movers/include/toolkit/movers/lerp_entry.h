#pragma once

// One registration of the mover service: a client, its target and how to step between them.
// The service keeps the entries; joints (lerp_joint.h) are the callers' handles to them.

#include <memory>
#include <utility>

#include "engine/core/event/event.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "toolkit/movers/lerp_client.h"
#include "toolkit/movers/lerp_config.h"
#include "toolkit/movers/lerp_functions.h"

namespace Zarn::Game::Movers::Core::LerpMove::Internal {

// The identity the service compares clients by: the address of the whole client object.
template <class T>
const void* ClientIdentity(const T* client) {
  if constexpr (std::is_polymorphic_v<T>) {
    return dynamic_cast<const void*>(client);
  } else {
    return client;
  }
}

class LerpEntryBase {
 public:
  virtual ~LerpEntryBase() = default;
  LerpEntryBase(const LerpEntryBase&) = delete;
  LerpEntryBase& operator=(const LerpEntryBase&) = delete;

  // One step of length dt; nothing while disabled.
  virtual void Update(float dt) = 0;
  // Whether the client and the target still adapt something that exists.
  virtual bool IsAlive() const = 0;

  // Raises onFinish, then marks the entry finished.
  void ReportFinish() {
    if (onFinish.HasSubscribers()) onFinish.Invoke();
    isFinish = true;
  }
  void ReportEqual() { onEqual.Invoke(); }

  bool enabled = true;
  // Stepped in the physics-step pass rather than the frame pass.
  bool fixedUpdate = false;
  bool isEqual = false;
  bool isRemoved = false;
  bool isTerminated = false;
  bool isFinish = false;
  const void* clientInstance = nullptr;
  engine::Event<> onFinish;
  engine::Event<> onEqual;

 protected:
  LerpEntryBase(const void* client, bool fixed) : fixedUpdate(fixed), clientInstance(client) {}

  // Notes equality after a step: onEqual on each change from not equal to equal, raised before
  // the flag is set and the value written.
  void SetEqual(bool equal) {
    if (equal && !isEqual) ReportEqual();
    isEqual = equal;
  }
};

template <class T>
class LerpEntry final : public LerpEntryBase {
 public:
  // Towards a target of the caller's.
  LerpEntry(std::shared_ptr<ILerpClient<T>> client, std::shared_ptr<ILerpClient<T>> target,
            LerpConfig settings)
      : LerpEntryBase(ClientIdentity(client.get()), false),
        config(settings),
        _lerpFunction(&LerpFunctionFactory::GetLerpFunction<T>()),
        _client(std::move(client)),
        _target(target.get()),
        _targetOwner(std::move(target)) {}
  // Towards a holder of `targetValue` kept inside the entry, saving a separate object.
  LerpEntry(std::shared_ptr<ILerpClient<T>> client, T targetValue, LerpConfig settings)
      : LerpEntryBase(ClientIdentity(client.get()), false),
        config(settings),
        _lerpFunction(&LerpFunctionFactory::GetLerpFunction<T>()),
        _client(std::move(client)),
        _target(&_ownTarget),
        _ownTarget(targetValue) {}

  ILerpClient<T>& client() const { return *_client; }
  ILerpClient<T>& target() const { return *_target; }

  // The client takes the target's value at once.
  void Apply() { _client->SetLerpPosition(_target->lerpPosition()); }

  void Update(float dt) override {
    if (!enabled) return;
    const T current = _client->lerpPosition();
    const T goal = _target->lerpPosition();
    const T next = _lerpFunction->Lerp(current, goal, config.k * dt);
    if (_lerpFunction->IsEqual(next, goal, config.eps)) {
      SetEqual(true);
      _client->SetLerpPosition(goal);  // snap: equal means exactly there
    } else {
      SetEqual(false);
      _client->SetLerpPosition(next);
    }
  }

  bool IsAlive() const override { return _client->isClientAlive() && _target->isClientAlive(); }

  LerpConfig config;

 private:
  // The fields a step reads come first.
  const ILerpFunction<T>* _lerpFunction;
  std::shared_ptr<ILerpClient<T>> _client;
  ILerpClient<T>* _target;
  std::shared_ptr<ILerpClient<T>> _targetOwner;  // empty when the entry holds its target
  LerpClient<T> _ownTarget;
};

// A body pushed by velocity towards a position; stepped in the physics step.
class LerpEntryVelocity final : public LerpEntryBase {
 public:
  LerpEntryVelocity(std::shared_ptr<ILerpClientVelocity> client,
                    std::shared_ptr<ILerpClient<engine::Vec3>> target,
                    VelocityJointConfig settings);

  void Update(float dt) override;
  bool IsAlive() const override { return client->isClientAlive() && target->isClientAlive(); }

  std::shared_ptr<ILerpClientVelocity> client;
  std::shared_ptr<ILerpClient<engine::Vec3>> target;
  VelocityJointConfig config;

 private:
  const ILerpFunction<engine::Vec3>* _lerpFunction;
};

// A body turned by angular velocity towards a rotation; stepped in the physics step.
class LerpEntryAngularVelocity final : public LerpEntryBase {
 public:
  LerpEntryAngularVelocity(std::shared_ptr<ILerpClientAgularVelocity> client,
                           std::shared_ptr<ILerpClient<engine::Quat>> target,
                           VelocityJointConfig settings);

  void Update(float dt) override;
  bool IsAlive() const override { return client->isClientAlive() && target->isClientAlive(); }

  std::shared_ptr<ILerpClientAgularVelocity> client;
  std::shared_ptr<ILerpClient<engine::Quat>> target;
  VelocityJointConfig config;

 private:
  const ILerpFunction<engine::Quat>* _lerpFunction;
  const ILerpVelocityFunction<engine::Quat, engine::Vec3>* _lerpVelocityFunction;
};

// `velocity` cut to `limit` when longer (a zero vector when it is too short to have a direction).
engine::Vec3 LimitVelocity(engine::Vec3 velocity, float limit);

}  // namespace Zarn::Game::Movers::Core::LerpMove::Internal
