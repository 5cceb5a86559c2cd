#pragma once

#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/instantiate.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "framework/services/core/singleton_instances.h"

namespace Zarn::Core::Patterns {

// A component that takes the arguments its singleton binder was given in content.
template <class T>
class ISingletonBinderAgs {
 public:
  virtual ~ISingletonBinderAgs() = default;
  virtual void SetArgs(T e) = 0;
};

// Hands out one live copy of a template per component type T (and TArgs): the first read of
// instance(), or the first after that copy was destroyed, instantiates the template, hands the
// copy the binder's arguments and keeps it across scene loads. Every binder of the same types
// shares the copy, which the engine keeps (CoreModule). SingletonBinder<T> is the form without
// arguments.
template <class T, class TArgs = void>
class SingletonBinder : public engine::Component {
  ENGINE_COMPONENT(SingletonBinder, "Zarn.Core.Patterns.SingletonBinder`2");
  static_assert(std::is_base_of_v<engine::Component, T>, "SingletonBinder binds a component type");
  static_assert(std::is_base_of_v<ISingletonBinderAgs<TArgs>, T>,
                "T takes its arguments through SetArgs");

 public:
  SingletonBinder() = default;
  SingletonBinder(engine::Ref<T> prototype, TArgs args)
      : _prototype(std::move(prototype)), _args(std::move(args)) {}

  T& instance() {
    engine::Ref<engine::Component>& kept =
        detail::SingletonInstances::Get().byBinder[typeid(SingletonBinder)];
    if (!kept) {
      kept = engine::Ref<engine::Component>(&CreateInstance());
    }
    return static_cast<T&>(*kept);
  }

 private:
  T& CreateInstance() {
    T& copy = engine::Instantiate(*_prototype);
    copy.SetArgs(_args);
    engine::World::MarkPersistent(copy.sceneObject());
    return copy;
  }

  engine::Ref<T> _prototype;
  TArgs _args{};
};

// Without arguments.
template <class T>
class SingletonBinder<T, void> : public engine::Component {
  ENGINE_COMPONENT(SingletonBinder, "Zarn.Core.Patterns.SingletonBinder`1");
  static_assert(std::is_base_of_v<engine::Component, T>, "SingletonBinder binds a component type");

 public:
  SingletonBinder() = default;
  explicit SingletonBinder(engine::Ref<T> prototype) : _prototype(std::move(prototype)) {}

  T& instance() {
    engine::Ref<engine::Component>& kept =
        detail::SingletonInstances::Get().byBinder[typeid(SingletonBinder)];
    if (!kept) {
      kept = engine::Ref<engine::Component>(&CreateInstance());
    }
    return static_cast<T&>(*kept);
  }

 private:
  T& CreateInstance() {
    T& copy = engine::Instantiate(*_prototype);
    engine::World::MarkPersistent(copy.sceneObject());
    return copy;
  }

  engine::Ref<T> _prototype;
};

}  // namespace Zarn::Core::Patterns
