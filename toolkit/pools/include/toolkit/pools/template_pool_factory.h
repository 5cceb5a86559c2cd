#pragma once

// The object pool of the minigames. When its object wakes it makes `_startCapacity` inactive
// copies of its template through the injection container; Instantiate hands the oldest idle copy
// out, placed at the identity under `_childRoot`, active and given its arguments; the copy comes
// back when it raises ReturnToPool. The pool never destroys a copy and never shrinks; a copy
// destroyed by its user is simply gone.
//
// A game pool is a subclass that fixes the two type arguments and describes itself with this
// class as its base, so content sets the fields and the container injects it:
//   class MorphTemplatePool : public TemplatePoolFactory<MorphController::InitArgs,
//   MorphController> {
//     ENGINE_COMPONENT(MorphTemplatePool, "TuffinWickley.MorphTemplatePool");
//     static void Describe(engine::TypeBuilder<MorphTemplatePool>& b) {
//       b.name("TuffinWickley.MorphTemplatePool").base<TemplatePoolFactory<...>>();
//     }
//   };

#include <concepts>
#include <cstdint>
#include <deque>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/di/container.h"
#include "engine/reflect/type_builder.h"
#include "framework/services/core/factory_init.h"
#include "framework/services/core/transform_extension.h"
#include "toolkit/pools/return_to_pool_callback.h"
#include "toolkit/pools/template_copy.h"

namespace Zarn::ZCore::Patterns::PoolFactory {

template <class TArgs, class TResult>
class TemplatePoolFactory : public engine::Behaviour {
  ENGINE_COMPONENT(TemplatePoolFactory, "Zarn.ZCore.Patterns.PoolFactory.TemplatePoolFactory");
  static_assert(std::derived_from<TResult, engine::Component> &&
                    std::derived_from<TResult, IFactoryInit<TArgs>> &&
                    std::derived_from<TResult, IReturnToPoolCallback<TResult>>,
                "a pooled type is a component that implements IFactoryInit<TArgs> and "
                "IReturnToPoolCallback of itself");

 public:
  static constexpr std::string_view kFactoryName = "TemplatePoolFactory";
  // The most copies made when the pool wakes: a larger `_startCapacity` from content is cut to
  // it (and logged), so a mistyped number cannot stall the scene making copies.
  static constexpr std::int32_t kMaxStartCapacity = 10'000;

  static void Describe(engine::TypeBuilder<TemplatePoolFactory>& b) {
    b.field("_prototype", &TemplatePoolFactory::_prototype)
        .field("_startCapacity", &TemplatePoolFactory::_startCapacity)
        .field("_childRoot", &TemplatePoolFactory::_childRoot)
        .inject("Inject", &TemplatePoolFactory::Inject);
  }

  TemplatePoolFactory() = default;
  // Copies the settings; the copy is injected and makes copies of its own when it wakes.
  TemplatePoolFactory(const TemplatePoolFactory& other)
      : engine::Behaviour(other),
        _prototype(other._prototype),
        _startCapacity(other._startCapacity),
        _childRoot(other._childRoot) {}

  void Inject(engine::Container& container) { _container = container.Handle(); }

  // The oldest idle copy, or a new one when none is idle, at the identity under `_childRoot`,
  // activated (so it has woken) and then given `args`. Null, with an error logged, when a copy
  // is needed and there is no prototype, or the injected container is gone (the pool outlived
  // the scene that filled it).
  TResult* Instantiate(TArgs args) {
    TResult* instance = TakeIdle();
    if (instance == nullptr) instance = CreateInstance();
    if (instance == nullptr) return nullptr;
    Zarn::Core::TransformExtension::LocalIdentity(instance->transform());
    instance->sceneObject().SetActive(true);
    static_cast<IFactoryInit<TArgs>&>(*instance).Init(std::move(args));
    instance->ReturnToPool() += ReturnHandler();
    return instance;
  }

  std::size_t idleCount() const { return _instances.size(); }

  // The component on the template object that is copied.
  engine::Ref<TResult> _prototype;
  std::int32_t _startCapacity = 10;
  // Parent of every copy when it is made and while it is idle.
  engine::Ref<engine::Transform> _childRoot;

 private:
  void Awake() {
    if (!_container.wasSet()) detail::LogNoContainer(kFactoryName, *this);
    if (!_prototype) {
      detail::LogNoPrototype(kFactoryName, *this);
      return;
    }
    std::int32_t capacity = _startCapacity;
    if (capacity > kMaxStartCapacity) {
      detail::LogStartCapacityCut(kFactoryName, *this, capacity, kMaxStartCapacity);
      capacity = kMaxStartCapacity;
    }
    for (std::int32_t i = 0; i < capacity; ++i) {
      if (TResult* made = CreateInstance()) _instances.emplace_back(made);
    }
  }

  // A copy made asleep under `_childRoot`.
  TResult* CreateInstance() {
    const TResult* prototype = _prototype.get();
    if (prototype == nullptr) {
      detail::LogNoPrototype(kFactoryName, *this);
      return nullptr;
    }
    return static_cast<TResult*>(
        detail::CopyAsleep(*prototype, _childRoot.get(), _container, kFactoryName, *this));
  }

  // Copies destroyed while idle are passed over.
  TResult* TakeIdle() {
    while (!_instances.empty()) {
      TResult* idle = _instances.front().get();
      _instances.pop_front();
      if (idle != nullptr) return idle;
    }
    return nullptr;
  }

  void OnReturnToPool(TResult& sender) {
    sender.ReturnToPool() -= ReturnHandler();
    sender.sceneObject().SetActive(false);
    sender.transform().SetParent(_childRoot.get(), true);
    _instances.emplace_back(&sender);
  }

  // Weak: a copy that outlives the pool raises its return to no effect.
  DestroyDelegate<TResult> ReturnHandler() {
    return engine::Bind(engine::Ref<TemplatePoolFactory>(this),
                        &TemplatePoolFactory::OnReturnToPool);
  }

  engine::ContainerHandle _container;           // injected; a scene's goes with the scene
  std::deque<engine::Ref<TResult>> _instances;  // idle copies, oldest first
};

}  // namespace Zarn::ZCore::Patterns::PoolFactory
