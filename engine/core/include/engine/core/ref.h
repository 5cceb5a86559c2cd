#pragma once

// Ref<T>: a weak handle on an engine object. After the engine destroys the object the ref reads
// missing: get() is null, it compares equal to nullptr and to every other missing ref, and -> or *
// throw MissingReferenceError instead of touching freed memory.

#include <concepts>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/event/delegate.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"

namespace engine {

class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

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
    header_ = ObjectLifetime::Header(*object);
    target_ = target;
    detail::Retain(header_);
  }
  Ref(T& target) noexcept : Ref(&target) {}  // NOLINT

  template <class U>
  requires(!std::is_same_v<U, T> && std::convertible_to<U*, T*>) Ref(const Ref<U>& other)
  noexcept  // NOLINT: upcasts as pointers do
      : header_(other.header_), target_(other.target_) {
    detail::Retain(header_);
  }

  Ref(const Ref& other) noexcept : header_(other.header_), target_(other.target_) {
    detail::Retain(header_);
  }
  Ref(Ref&& other) noexcept
      : header_(std::exchange(other.header_, nullptr)),
        target_(std::exchange(other.target_, nullptr)) {}
  Ref& operator=(Ref other) noexcept {
    std::swap(header_, other.header_);
    std::swap(target_, other.target_);
    return *this;
  }
  ~Ref() { detail::Release(header_); }

  T* get() const noexcept { return alive() ? target_ : nullptr; }
  explicit operator bool() const noexcept { return alive(); }

  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }

  // The id of the object referred to, kept after it is destroyed; 0 for a ref never set.
  InstanceId id() const noexcept { return header_ != nullptr ? header_->id : 0; }

  void reset() noexcept { *this = Ref(); }

  // Both missing, or the same live object.
  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) noexcept {
    const bool aLive = static_cast<bool>(a);
    const bool bLive = static_cast<bool>(b);
    if (!aLive || !bLive) return !aLive && !bLive;
    return a.id() == b.id();  // ids are never reused
  }
  friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return !a.alive(); }

 private:
  template <class U>
  friend class Ref;

  bool alive() const noexcept { return header_ != nullptr && header_->object != nullptr; }

  T& Checked() const {
    if (alive()) return *target_;
    if (header_ == nullptr) {
      throw MissingReferenceError(std::string(TypeNameOf<T>()) + " reference is not set");
    }
    throw MissingReferenceError(header_->epitaph + " was destroyed");
  }

  detail::ObjectHeader* header_ = nullptr;
  T* target_ = nullptr;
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

// Stable across destruction (the id), so a ref still finds its own entry once its object is gone.
template <class T>
struct std::hash<engine::Ref<T>> {
  std::size_t operator()(const engine::Ref<T>& ref) const noexcept {
    return std::hash<engine::InstanceId>{}(ref.id());
  }
};
