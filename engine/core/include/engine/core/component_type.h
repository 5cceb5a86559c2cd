#pragma once

// What the engine knows about a component type, found at compile time: which lifecycle callbacks
// it has (inherited and virtual ones included), its execution order, its name and how to copy it.
// A component takes part in a phase only when its type has that phase's callback, so components
// without an Update cost nothing per frame and no empty virtual call is ever made.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/core/type_name.h"

namespace engine {

class Component;
class Behaviour;

// The lifecycle and application callbacks the engine delivers. Messages of the modules above the
// core (2D contacts, for one) are interfaces the component implements instead; see messages.h.
enum class Callback : std::uint8_t {
  Awake,
  OnEnable,
  Start,
  PhysicsStep,
  Update,
  AfterUpdate,
  OnDisable,
  OnDestroy,
  OnAppFocus,
  OnAppPause,
  kCount
};

// Declares a component type's full name ("Game.Minigames.Spinner") and lets the engine see its
// callbacks even when they are private. Put it first in the class body:
//   class Spinner : public engine::Behaviour {
//     ENGINE_COMPONENT(Spinner, "Game.Spinner");
//     void Update();
//   };
// Registration with the type registry is done by each library's Register<Lib>Types function,
// never by static initialisers (a static library would drop them).
#define ENGINE_COMPONENT(Type, FullName)                                          \
  friend struct ::engine::detail::ComponentAccess;                                \
  [[maybe_unused]] static constexpr ::std::string_view kEngineTypeName{FullName}; \
  using EngineComponentSelf = Type

namespace detail {

// Friend of every ENGINE_COMPONENT type, so detection sees private callbacks too.
struct ComponentAccess {
  template <class T>
  static constexpr bool kDeclared = requires {
    requires std::is_same_v<typename T::EngineComponentSelf, T>;
  };

  template <class T>
  static std::string_view Name() {
    if constexpr (kDeclared<T>) {
      return T::kEngineTypeName;
    } else {
      return TypeNameOf<T>();
    }
  }

  template <class T>
  static constexpr int ExecutionOrder() {
    if constexpr (requires { T::kExecutionOrder; }) {
      return static_cast<int>(T::kExecutionOrder);
    } else {
      return 0;
    }
  }

#define ENGINE_DETAIL_NO_ARGUMENT(Name)                \
  template <class T>                                   \
  static constexpr bool kHas##Name = requires(T & t) { \
    t.Name();                                          \
  };                                                   \
  template <class T>                                   \
  static void Call##Name(Component& c) {               \
    static_cast<T&>(c).Name();                         \
  }
  ENGINE_DETAIL_NO_ARGUMENT(Awake)
  ENGINE_DETAIL_NO_ARGUMENT(OnEnable)
  ENGINE_DETAIL_NO_ARGUMENT(Start)
  ENGINE_DETAIL_NO_ARGUMENT(PhysicsStep)
  ENGINE_DETAIL_NO_ARGUMENT(Update)
  ENGINE_DETAIL_NO_ARGUMENT(AfterUpdate)
  ENGINE_DETAIL_NO_ARGUMENT(OnDisable)
  ENGINE_DETAIL_NO_ARGUMENT(OnDestroy)
#undef ENGINE_DETAIL_NO_ARGUMENT

#define ENGINE_DETAIL_BOOL_ARGUMENT(Name)              \
  template <class T>                                   \
  static constexpr bool kHas##Name = requires(T & t) { \
    t.Name(true);                                      \
  };                                                   \
  template <class T>                                   \
  static void Call##Name(Component& c, bool value) {   \
    static_cast<T&>(c).Name(value);                    \
  }
  ENGINE_DETAIL_BOOL_ARGUMENT(OnAppFocus)
  ENGINE_DETAIL_BOOL_ARGUMENT(OnAppPause)
#undef ENGINE_DETAIL_BOOL_ARGUMENT
};

}  // namespace detail

class ComponentType {
 public:
  using Plain = void (*)(Component&);
  using WithBool = void (*)(Component&, bool);
  using Cloner = std::unique_ptr<Component> (*)(const Component&);

  template <class T>
  static const ComponentType& Of();

  std::string_view name() const { return _name; }
  std::type_index type() const { return _type; }
  int executionOrder() const { return _executionOrder; }
  bool Has(Callback callback) const { return (_mask >> static_cast<unsigned>(callback)) & 1u; }

  // Null when the type lacks the callback.
  Plain plain(Callback callback) const { return _plain[static_cast<std::size_t>(callback)]; }
  WithBool withBool(Callback callback) const { return _withBool[Index(callback)]; }

  // Null when the type cannot be copied (Instantiate refuses it).
  Cloner cloner() const { return _cloner; }
  // A Behaviour: it can be enabled and run routines.
  bool isBehaviour() const { return _isBehaviour; }

 private:
  explicit ComponentType(std::type_index type) : _type(type) {}
  static std::size_t Index(Callback callback) { return static_cast<std::size_t>(callback); }
  void Set(Callback callback, Plain fn) {
    _plain[Index(callback)] = fn;
    _mask |= 1u << Index(callback);
  }
  void Set(Callback callback, WithBool fn) {
    _withBool[Index(callback)] = fn;
    _mask |= 1u << Index(callback);
  }

  static constexpr std::size_t kCount = static_cast<std::size_t>(Callback::kCount);

  std::string_view _name;
  std::type_index _type;
  int _executionOrder = 0;
  std::uint32_t _mask = 0;
  std::array<Plain, kCount> _plain{};
  std::array<WithBool, kCount> _withBool{};
  Cloner _cloner = nullptr;
  bool _isBehaviour = false;
};

static_assert(static_cast<unsigned>(Callback::kCount) <= 32, "the callback mask is 32 bits");

template <class T>
const ComponentType& ComponentType::Of() {
  static_assert(std::is_base_of_v<Component, T>, "not a component type");
  // A function-local static, made on first use: nothing here depends on static initialisation.
  static const ComponentType type = [] {
    using A = detail::ComponentAccess;
    ComponentType t{std::type_index(typeid(T))};
    t._name = A::Name<T>();
    t._executionOrder = A::ExecutionOrder<T>();
#define ENGINE_DETAIL_DETECT(Name) \
  if constexpr (A::kHas##Name<T>) t.Set(Callback::Name, &A::Call##Name<T>);
    ENGINE_DETAIL_DETECT(Awake)
    ENGINE_DETAIL_DETECT(OnEnable)
    ENGINE_DETAIL_DETECT(Start)
    ENGINE_DETAIL_DETECT(PhysicsStep)
    ENGINE_DETAIL_DETECT(Update)
    ENGINE_DETAIL_DETECT(AfterUpdate)
    ENGINE_DETAIL_DETECT(OnDisable)
    ENGINE_DETAIL_DETECT(OnDestroy)
    ENGINE_DETAIL_DETECT(OnAppFocus)
    ENGINE_DETAIL_DETECT(OnAppPause)
#undef ENGINE_DETAIL_DETECT
    t._isBehaviour = std::is_base_of_v<Behaviour, T>;
    if constexpr (std::is_copy_constructible_v<T>) {
      t._cloner = [](const Component& original) -> std::unique_ptr<Component> {
        return std::make_unique<T>(static_cast<const T&>(original));
      };
    }
    return t;
  }();
  return type;
}

}  // namespace engine
