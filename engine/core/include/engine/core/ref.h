#pragma once

// Ref<T>: a weak handle on an engine object. After the engine destroys the object the ref reads
// missing: get() is null, it tests false, and -> or * throw MissingReferenceError instead of
// touching freed memory.

#include <compare>
#include <concepts>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/engine_context.h"
#include "engine/core/event/delegate.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"

namespace engine {

class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A weak handle of 8 bytes: the object's slot in the engine's object table and its id.
//
// A ref is its object's identity: ==, <=> and std::hash all go by the id, which is never reused,
// so they agree in a vector, an ordered and a hashed container alike, before and after the object
// is destroyed. Two refs to one object are equal whether it lives or not; refs to two destroyed
// objects stay two; a ref never set (id 0) equals only another ref never set. Whether the object
// still lives is asked apart: `if (ref)`, `!ref`, get(). Comparing with nullptr does not compile,
// since it could mean either.
template <class T>
class Ref {
 public:
  Ref() noexcept = default;
  Ref(std::nullptr_t) noexcept {}  // NOLINT: a missing ref reads naturally as nullptr

  // T may be an interface implemented by an engine object; the object is found by a cross cast.
  Ref(T* target) noexcept  // NOLINT: refs are made from pointers everywhere
  {
    if (target == nullptr) return;
    const Object* object = nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
      object = target;
    } else {
      object = dynamic_cast<const Object*>(target);
    }
    if (object == nullptr || !object->isAlive()) return;
    _slot = object->_slot;
    _id = object->_id;
  }
  Ref(T& target) noexcept : Ref(&target) {}  // NOLINT

  template <class U>
  requires(!std::is_same_v<U, T> && std::convertible_to<U*, T*>) Ref(const Ref<U>& other)
  noexcept  // NOLINT: upcasts as pointers do
      : _slot(other._slot), _id(other._id) {}

  Ref(const Ref& other) noexcept = default;
  Ref& operator=(const Ref& other) noexcept = default;

  T* get() const noexcept {
    const EngineContext* context = EngineContext::Current();
    if (context == nullptr || _id == 0) return nullptr;
    Object* object = context->objects().Find(_slot, _id);
    if (object == nullptr) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<T*>(object);
    } else {
      return dynamic_cast<T*>(object);  // an interface the object implements
    }
  }
  explicit operator bool() const noexcept { return get() != nullptr; }

  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }

  // The id of the object referred to, kept after it is destroyed; 0 for a ref never set.
  InstanceId id() const noexcept { return _id; }
  // False for a ref never set (or reset); a ref whose object was destroyed still names it.
  bool isSet() const noexcept { return _id != 0; }

  // "<Type> '<name>' (id N)", also once the object is destroyed (until its slot is used again,
  // then "Object (id N)"); empty for a ref never set.
  std::string Describe() const {
    if (_id == 0) return {};
    const EngineContext* context = EngineContext::Current();
    return context != nullptr ? context->objects().Describe(_slot, _id)
                              : "Object (id " + std::to_string(_id) + ")";
  }

  void reset() noexcept { *this = Ref(); }

  // The same object, alive or not (ids are never reused).
  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) noexcept {
    return a.id() == b.id();
  }
  template <class U>
  friend std::strong_ordering operator<=>(const Ref& a, const Ref<U>& b) noexcept {
    return a.id() <=> b.id();
  }
  // Ask `!ref` (missing: destroyed or never set) or `!ref.isSet()` (never set) instead.
  friend bool operator==(const Ref&, std::nullptr_t) = delete;

 private:
  template <class U>
  friend class Ref;

  T& Checked() const {
    if (T* live = get()) return *live;
    if (_id == 0) {
      throw MissingReferenceError(std::string(TypeNameOf<T>()) + " reference is not set");
    }
    throw MissingReferenceError(Describe() + " was destroyed");
  }

  std::uint32_t _slot = detail::kNoSlot;
  InstanceId _id = 0;
};

template <class T>
Ref(T*) -> Ref<T>;
template <class T>
Ref(T&) -> Ref<T>;

namespace detail {

// A weak binding's key: the object's id stays the same after it is destroyed, so removing a
// handler still works once its target is gone.
template <class Method>
struct RefMemberKey {
  InstanceId id;
  Method method;
  bool operator==(const RefMemberKey& other) const {
    return id == other.id && method == other.method;
  }
};

}  // namespace detail

// Weak binding: calling it does nothing (and returns R{}) once the target is missing.
template <class T, detail::MemberFunctionPointer Method>
requires std::is_base_of_v<typename detail::MemberTraits<Method>::Class, T>
auto Bind(Ref<T> target, Method method) {
  using Traits = detail::MemberTraits<Method>;
  using Class = typename Traits::Class;
  const InstanceId id = target.id();
  return Delegate<typename Traits::Signature>::FromKey(
      detail::RefMemberKey<Method>{id, method},
      [target = std::move(target), method](auto&&... args) {
        using Result = decltype(std::invoke(method, static_cast<Class*>(target.get()),
                                            std::forward<decltype(args)>(args)...));
        T* live = target.get();
        if (live == nullptr) {
          if constexpr (std::is_void_v<Result>) {
            return;
          } else {
            return Result{};
          }
        }
        return std::invoke(method, static_cast<Class*>(live),
                           std::forward<decltype(args)>(args)...);
      });
}

}  // namespace engine

// By the id, as == compares.
template <class T>
struct std::hash<engine::Ref<T>> {
  std::size_t operator()(const engine::Ref<T>& ref) const noexcept {
    return std::hash<engine::InstanceId>{}(ref.id());
  }
};
