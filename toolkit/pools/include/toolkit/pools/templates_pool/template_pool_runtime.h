#pragma once

// A pool of plain copies of a template object with per-item user data and listeners. Spawn hands
// out a returned item, oldest first, or makes a new one; Return takes an item back. The pool
// never activates, deactivates or moves a copy: its listeners do what the content wires to them.
// It owns its items; the copies belong to the scene of their parent.

#include <deque>
#include <memory>
#include <vector>

#include "engine/core/instantiate.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "toolkit/pools/templates_pool/templates_pool_item.h"
#include "toolkit/pools/templates_pool/templates_pool_listeners.h"
#include "toolkit/pools/templates_pool/user_data_factory.h"

namespace Zarn::CoreUtils::Sources::Core::Collections::TemplatesPool {

template <class T>
class ITemplatePool {
 public:
  virtual ~ITemplatePool() = default;
  virtual TemplatesPoolItem<T>& Spawn() = 0;
  virtual void Return(TemplatesPoolItem<T>& item) = 0;
};

template <class T>
class ITemplatePoolFactory {
 public:
  virtual ~ITemplatePoolFactory() = default;
  virtual std::unique_ptr<ITemplatePool<T>> CreatePool(engine::SceneObject& prototype,
                                                       engine::Transform* parent) = 0;
};

namespace detail {
// The runtime pool's log lines, about the item's copy, and its refusal to make an item without a
// user-data factory.
void LogBastardInstance(const engine::Ref<engine::SceneObject>& copy);
void LogRepeatedlyReturnedInstance(const engine::Ref<engine::SceneObject>& copy);
[[noreturn]] void ThrowNoUserDataFactory();
}  // namespace detail

template <class T>
class TemplatePoolRuntime : public ITemplatePool<T>, public IUserDataFactoryPropertyInjection<T> {
 public:
  TemplatePoolRuntime(engine::SceneObject& prototype, engine::Transform* parent)
      : _prototype(&prototype), _parent(parent) {}
  TemplatePoolRuntime(const TemplatePoolRuntime&) = delete;
  TemplatePoolRuntime& operator=(const TemplatePoolRuntime&) = delete;

  // A returned item, oldest first, or a new copy of the template under the parent, told
  // OnCreate; then OnSpawn. A new item needs the user-data factory: without one Spawn throws
  // std::logic_error before anything is made.
  TemplatesPoolItem<T>& Spawn() override {
    TemplatesPoolItem<T>* item = nullptr;
    if (!_dead.empty()) {
      item = _dead.front();
      _dead.pop_front();
    } else {
      item = &Create();
    }
    item->_alivePool = this;
    ++_aliveCount;
    _templatesPoolEventArgs.instance = item->instance();
    item->OnSpawn(this, _templatesPoolEventArgs);
    return *item;
  }

  // Takes back an item this pool handed out, told OnDie first. Anything else changes nothing and
  // is logged with the item's copy as the line's context: "TemplatePoolRuntime: bastard
  // instance", and for an item returned already also "TemplatePoolRuntime: repeatedly return
  // instance".
  void Return(TemplatesPoolItem<T>& item) override {
    if (item._alivePool == this) {
      _templatesPoolEventArgs.instance = item.instance();
      item.OnDie(this, _templatesPoolEventArgs);
      item._alivePool = nullptr;
      --_aliveCount;
      _dead.push_back(&item);
      return;
    }
    detail::LogBastardInstance(item.instance());
    for (const TemplatesPoolItem<T>* dead : _dead) {
      if (dead->instance() == item.instance())
        detail::LogRepeatedlyReturnedInstance(item.instance());
    }
  }

  const std::shared_ptr<IUserDataFactory<T>>& userDataFactory() const override {
    return _userDataFactory;
  }
  void SetUserDataFactory(std::shared_ptr<IUserDataFactory<T>> factory) override {
    _userDataFactory = std::move(factory);
  }

  std::size_t aliveCount() const { return _aliveCount; }
  std::size_t deadCount() const { return _dead.size(); }

 private:
  TemplatesPoolItem<T>& Create() {
    if (_userDataFactory == nullptr) detail::ThrowNoUserDataFactory();
    engine::SceneObject& copy = engine::Instantiate(*_prototype, _parent.get());
    auto& item = _items.emplace_back(copy, *_userDataFactory);
    _templatesPoolEventArgs.instance = &copy;
    item.OnCreate(this, _templatesPoolEventArgs);
    return item;
  }

  engine::Ref<engine::SceneObject> _prototype;
  engine::Ref<engine::Transform> _parent;
  // Every item made; a deque keeps them together and in place.
  std::deque<TemplatesPoolItem<T>> _items;
  std::size_t _aliveCount = 0;                     // items handed out; each knows whether it is one
  std::deque<TemplatesPoolItem<T>*> _dead;         // oldest returned first
  TemplatesPoolEventArgs _templatesPoolEventArgs;  // one for every event
  std::shared_ptr<IUserDataFactory<T>> _userDataFactory;
};

template <class T>
class TemplatePoolRuntimeFactory final : public ITemplatePoolFactory<T> {
 public:
  // A new pool, without a user-data factory yet.
  std::unique_ptr<ITemplatePool<T>> CreatePool(engine::SceneObject& prototype,
                                               engine::Transform* parent) override {
    return std::make_unique<TemplatePoolRuntime<T>>(prototype, parent);
  }
};

}  // namespace Zarn::CoreUtils::Sources::Core::Collections::TemplatesPool
