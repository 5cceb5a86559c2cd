#pragma once

// One registration of the mover service: a client, its target and how to step between them.
// The service keeps the entries; joints (lerp_joint.h) are the callers' handles to them.
//
// Layout: a pass reads every entry once per frame, so an entry is only what its step reads (the
// flags, the settings, the target value held inside, the addresses of the client and of a
// caller's target), 64 bytes at most; what only joints and leaving use (events, ownership of the
// client and of a caller's target) is a separate block. The service places its entries in
// cache-line slots (lerp_entry_pool.h), so one step reads one line of the entry and the client.

#include <memory>
#include <memory_resource>
#include <type_traits>
#include <utility>

#include "engine/core/event/event.h"
#include "engine/math/mathf.h"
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

// The events of an entry, kept with its other cold parts: raised on arrivals and on leaving.
struct LerpEntryEvents {
  engine::Event<> onFinish;
  engine::Event<> onEqual;
};

// The cold part of an entry, made in the memory its entry was given (the service's own, or the
// heap for an entry made by hand); `Part` starts with that memory's address.
template <class Part>
struct LerpEntryColdRelease {
  void operator()(Part* part) const {
    std::pmr::polymorphic_allocator<Part>(part->memory).delete_object(part);
  }
};
template <class Part>
using LerpEntryColdPtr = std::unique_ptr<Part, LerpEntryColdRelease<Part>>;

template <class Part, class... Args>
LerpEntryColdPtr<Part> MakeLerpEntryCold(std::pmr::memory_resource* memory, Args&&... args) {
  return LerpEntryColdPtr<Part>(
      std::pmr::polymorphic_allocator<Part>(memory).template new_object<Part>(
          memory, std::forward<Args>(args)...));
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
  // The client object, compared by identity.
  virtual const void* clientInstance() const = 0;

  engine::Event<>& onFinish() { return events().onFinish; }
  engine::Event<>& onEqual() { return events().onEqual; }

  // Raises onFinish, then marks the entry finished.
  void ReportFinish() {
    engine::Event<>& finish = events().onFinish;
    if (finish.HasSubscribers()) finish.Invoke();
    isFinish = true;
  }
  void ReportEqual() { events().onEqual.Invoke(); }

  bool enabled = true;
  // Stepped in the physics-step pass rather than the frame pass.
  bool fixedUpdate = false;
  bool isEqual = false;
  bool isRemoved = false;
  bool isTerminated = false;
  bool isFinish = false;

 protected:
  explicit LerpEntryBase(bool fixed) : fixedUpdate(fixed) {}

  virtual LerpEntryEvents& events() = 0;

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
            LerpConfig settings,
            std::pmr::memory_resource* memory = std::pmr::new_delete_resource())
      : LerpEntryBase(false),
        config(settings),
        _target(target.get()),
        _client(client.get()),
        _cold(MakeLerpEntryCold<Cold>(memory, &_heldTarget, std::move(client), std::move(target))) {
    LerpFunctionFactory::GetExactLerpFunction<T>();  // refuses unsupported types here
  }
  // Towards `targetValue` held inside the entry, saving a separate object.
  LerpEntry(std::shared_ptr<ILerpClient<T>> client, T targetValue, LerpConfig settings,
            std::pmr::memory_resource* memory = std::pmr::new_delete_resource())
      : LerpEntryBase(false),
        config(settings),
        _heldTarget(targetValue),
        _client(client.get()),
        _cold(MakeLerpEntryCold<Cold>(memory, &_heldTarget, std::move(client), nullptr)) {
    LerpFunctionFactory::GetExactLerpFunction<T>();
  }

  ILerpClient<T>& client() const { return *_client; }
  ILerpClient<T>& target() const {
    return _target != nullptr ? *_target : static_cast<ILerpClient<T>&>(_cold->heldTarget);
  }

  // The client takes the target's value at once.
  void Apply() { _client->SetLerpPosition(goal()); }

  void Update(float dt) override {
    if (!enabled) return;
    const auto& function = LerpFunctionFactory::GetExactLerpFunction<T>();
    const T current = _client->lerpPosition();
    const T target = goal();
    const T next = function.Lerp(current, target, config.k * dt);
    if (function.IsEqual(next, target, config.eps)) {
      SetEqual(true);
      _client->SetLerpPosition(target);  // snap: equal means exactly there
    } else {
      SetEqual(false);
      _client->SetLerpPosition(next);
    }
  }

  bool IsAlive() const override {
    return _client->isClientAlive() && (_target == nullptr || _target->isClientAlive());
  }
  const void* clientInstance() const override { return ClientIdentity(_client); }

  LerpConfig config;

 private:
  // The held target as a client, for callers: its value lives in the entry.
  class HeldTarget final : public ILerpClient<T> {
   public:
    explicit HeldTarget(T* value) : _value(value) {}
    T lerpPosition() const override { return *_value; }
    void SetLerpPosition(T value) override { *_value = value; }

   private:
    T* _value;
  };

  struct Cold {
    Cold(std::pmr::memory_resource* in, T* held, std::shared_ptr<ILerpClient<T>> clientOwner,
         std::shared_ptr<ILerpClient<T>> targetOwner)
        : memory(in),
          heldTarget(held),
          client(std::move(clientOwner)),
          target(std::move(targetOwner)) {}
    std::pmr::memory_resource* memory;
    HeldTarget heldTarget;
    std::shared_ptr<ILerpClient<T>> client;
    std::shared_ptr<ILerpClient<T>> target;  // empty when the entry holds its target
    LerpEntryEvents events;
  };

  T goal() const { return _target != nullptr ? _target->lerpPosition() : _heldTarget; }
  LerpEntryEvents& events() override { return _cold->events; }

  T _heldTarget{};                    // unused when the target is the caller's
  ILerpClient<T>* _target = nullptr;  // the caller's target; none when held
  ILerpClient<T>* _client;
  LerpEntryColdPtr<Cold> _cold;
};

// What the two velocity-driven entries share: a body's client, its target and the joint's
// settings. Both are stepped in the physics step.
// `velocity` cut to `limit` when longer (a zero vector when it is too short to have a direction).
engine::Vec3 LimitVelocity(engine::Vec3 velocity, float limit);

template <class Client, class T>
class LerpEntryBodyBase : public LerpEntryBase {
 public:
  // Made by the service only, in its own memory.
  LerpEntryBodyBase(std::shared_ptr<Client> client, std::shared_ptr<ILerpClient<T>> target,
                    VelocityJointConfig settings, std::pmr::memory_resource* memory)
      : LerpEntryBase(true),
        config(settings),
        _client(client.get()),
        _target(target.get()),
        _cold(MakeLerpEntryCold<Cold>(memory, std::move(client), std::move(target))) {}

  Client& client() const { return *_client; }
  ILerpClient<T>& target() const { return *_target; }

  bool IsAlive() const final { return _client->isClientAlive() && _target->isClientAlive(); }
  const void* clientInstance() const final { return ClientIdentity(_client); }

  VelocityJointConfig config;

 protected:
  // One step: the client's velocity towards the target, from `velocityOf(function, current,
  // next, dt)` (already scaled) cut to the limit, or nothing once the body is where it should be.
  template <class VelocityOf>
  void StepVelocity(float dt, VelocityOf&& velocityOf) {
    if (!enabled) return;
    const auto& function = LerpFunctionFactory::GetExactLerpFunction<T>();
    const T current = client().lerpPosition();
    const T goal = target().lerpPosition();
    const T next = function.Lerp(current, goal, config.k * dt);
    engine::Vec3 velocity = engine::Vec3::zero;
    if (dt > engine::Mathf::Epsilon) {
      velocity = LimitVelocity(velocityOf(function, current, next, dt), config.velocityLimit);
    }
    // The test is on where the body is, not where this step would take it.
    if (function.IsEqual(current, goal, config.eps)) {
      SetEqual(true);
      client().SetLerpVelocity(engine::Vec3::zero);
    } else {
      SetEqual(false);
      client().SetLerpVelocity(velocity);
    }
  }

 private:
  struct Cold {
    Cold(std::pmr::memory_resource* in, std::shared_ptr<Client> clientOwner,
         std::shared_ptr<ILerpClient<T>> targetOwner)
        : memory(in), client(std::move(clientOwner)), target(std::move(targetOwner)) {}
    std::pmr::memory_resource* memory;
    std::shared_ptr<Client> client;
    std::shared_ptr<ILerpClient<T>> target;
    LerpEntryEvents events;
  };

  LerpEntryEvents& events() final { return _cold->events; }

  Client* _client;
  ILerpClient<T>* _target;
  LerpEntryColdPtr<Cold> _cold;
};

// A body pushed by velocity towards a position.
class LerpEntryVelocity final : public LerpEntryBodyBase<ILerpClientVelocity, engine::Vec3> {
 public:
  using LerpEntryBodyBase::LerpEntryBodyBase;
  void Update(float dt) override;
};

// A body turned by angular velocity towards a rotation.
class LerpEntryAngularVelocity final
    : public LerpEntryBodyBase<ILerpClientAgularVelocity, engine::Quat> {
 public:
  using LerpEntryBodyBase::LerpEntryBodyBase;
  void Update(float dt) override;
};

}  // namespace Zarn::Game::Movers::Core::LerpMove::Internal
