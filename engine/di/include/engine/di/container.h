#pragma once

// The dependency-injection container. It holds single instances bound by the type callers ask
// for (the contract) and fills objects through their registered inject methods ("Inject",
// "InjectControllers", "InjectConfigs", "Construct": TypeBuilder::inject), resolving each
// parameter by its type in this container, then in its parents. A container resolves Container
// to itself. Main thread only.

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "engine/core/instantiate.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/di/container_handle.h"
#include "engine/reflect/inject_method.h"
#include "engine/reflect/type_builder.h"

namespace engine {

class Transform;
class TypeInfo;
class TypeLookup;

class Container {
 public:
  // `parent` must outlive the container.
  explicit Container(const Container* parent = nullptr) : _parent(parent) {}
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  const Container* parent() const { return _parent; }

  // A handle that reads null once this container is gone: for what may outlive it.
  ContainerHandle Handle() const {
    return ContainerHandle(std::shared_ptr<const Container>(_lifetime, this));
  }

  // Binds `instance` as the single TContract of this container. An engine object is held by a
  // weak ref (it stops resolving once destroyed); anything else by std::shared_ptr. A second
  // binding of one contract is logged as an error and ignored.
  template <class TContract, class T>
  requires std::derived_from<T, TContract>
  void BindSingle(Ref<T> instance) {
    Ref<TContract> held(instance.get());
    Bind(typeid(TContract), TypeNameOf<TContract>(),
         Binding{[held]() -> void* { return static_cast<TContract*>(held.get()); }, nullptr});
  }
  template <class TContract, class T>
  requires std::derived_from<T, TContract>
  void BindSingle(std::shared_ptr<T> instance) {
    std::shared_ptr<TContract> held = std::move(instance);
    TContract* pointer = held.get();
    Bind(typeid(TContract), TypeNameOf<TContract>(),
         Binding{[pointer]() -> void* { return pointer; }, std::move(held)});
  }
  template <class TContract, class T>
  requires std::derived_from<T, TContract> && std::derived_from<T, Object>
  void BindSingle(T& instance) { BindSingle<TContract>(Ref<T>(&instance)); }

  // This container's binding of T, or its parents'; nullptr when there is none (or its object
  // is gone). Resolve throws std::runtime_error "Unable to resolve 'T'" instead.
  template <class T>
  T* TryResolve() const {
    InjectArgument found;
    return Find(typeid(T), found) ? static_cast<T*>(found.pointer) : nullptr;
  }
  template <class T>
  T& Resolve() const {
    if (T* found = TryResolve<T>()) return *found;
    ThrowUnresolved(NameOf(typeid(T), TypeNameOf<T>()));
  }
  template <class T>
  bool HasBinding() const {
    return TryResolve<T>() != nullptr;
  }

  // Calls the inject methods of every component of `root` and its descendants, depth-first,
  // components in order, inactive objects included unless told otherwise. Methods of base types
  // come first. A method whose parameter does not resolve is skipped, with the error
  // "Unable to resolve 'X' for 'Type.Method'"; one that throws is logged and the others run.
  void Inject(SceneObject& root, bool includeInactive = true) const;
  void InjectComponent(Component& component) const;
  // Any object of a described type.
  void InjectObject(void* object, const TypeInfo& type) const;
  template <Describable T>
  void Inject(T& object) const {
    InjectObject(&object, TypeInfoOf<T>());
  }

  // A copy of `original` under `parent` (a root of the active scene without one) that is filled
  // before anything in it wakes, and then takes the original's own active flag: a copy of an
  // inactive template stays asleep. The original is left as it is.
  SceneObject& InstantiateTemplate(const SceneObject& original, Transform* parent = nullptr) const;
  // The same for the object of `component`; the copy's matching component.
  template <class T>
  requires std::derived_from<T, Component> T& InstantiateTemplateFor(
      const T& component, Transform* parent = nullptr) const {
    return static_cast<T&>(InstantiateCounterpart(component, parent));
  }

 private:
  struct Binding {
    std::function<void*()> pointer;  // the instance as its contract; null once it is gone
    std::shared_ptr<void> owner;
  };

  void Bind(std::type_index contract, const std::string& name, Binding binding);
  // The inject methods of `type`'s bases, then its own, on their parts of `object`.
  void InjectParts(void* object, const TypeInfo& type) const;
  void InjectComponent(Component& component, TypeLookup& types) const;
  bool Find(std::type_index type, InjectArgument& out) const;
  Component& InstantiateCounterpart(const Component& component, Transform* parent) const;
  // The registered name of a type, or its C++ name.
  static std::string NameOf(std::type_index type, const std::string& fallback);
  [[noreturn]] static void ThrowUnresolved(const std::string& name);

  const Container* _parent;
  std::unordered_map<std::type_index, Binding> _bindings;
  // Handles share its count: they expire with the container.
  std::shared_ptr<const void> _lifetime = std::make_shared<char>();
};

}  // namespace engine
