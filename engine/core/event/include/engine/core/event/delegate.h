#pragma once

// A callable with an identity. Two delegates are equal when they call the same method on the same
// target (or carry the same key): that is what lets `-=` remove a handler made again from the same
// method, and what makes callback factories comparable. Strong (`shared_ptr`) and non-owning
// (`T*`) bindings of one object are equal to each other; weak `Ref` bindings (engine/core) are
// keyed by the object's id, so they equal other `Ref` bindings of it, even after it is gone.

#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature>
class Delegate;

namespace detail {

// The identity half of a delegate, independent of its signature so that a delegate converted to
// another compatible signature stays equal to the one it came from.
class DelegateIdentity {
 public:
  virtual ~DelegateIdentity() = default;
  virtual bool SameAs(const DelegateIdentity& other) const = 0;
};

template <class Key>
class KeyIdentity final : public DelegateIdentity {
 public:
  explicit KeyIdentity(Key key) : _key(std::move(key)) {}
  bool SameAs(const DelegateIdentity& other) const override {
    const auto* same = dynamic_cast<const KeyIdentity*>(&other);
    return same != nullptr && static_cast<bool>(same->_key == _key);
  }

 private:
  Key _key;
};

template <class R, class... Args>
class DelegateCallable {
 public:
  virtual ~DelegateCallable() = default;
  virtual R Call(Args... args) const = 0;
  virtual const DelegateIdentity& Identity() const = 0;
};

template <class Key, class Fn, class R, class... Args>
class KeyedCallable final : public DelegateCallable<R, Args...> {
 public:
  KeyedCallable(Key key, Fn fn) : _identity(std::move(key)), _fn(std::move(fn)) {}
  R Call(Args... args) const override {
    if constexpr (std::is_void_v<R>) {
      std::invoke(_fn, std::forward<Args>(args)...);
    } else {
      return std::invoke(_fn, std::forward<Args>(args)...);
    }
  }
  const DelegateIdentity& Identity() const override { return _identity; }

 private:
  KeyIdentity<Key> _identity;
  mutable Fn _fn;  // a mutable lambda keeps its state across calls, shared by the copies
};

// A member binding's key: the target normalised to the class that declares the method, so a
// pointer to a derived object and a pointer to its base name the same target.
template <class Method>
struct MemberKey {
  const void* target;
  Method method;
  bool operator==(const MemberKey& other) const {
    return target == other.target && method == other.method;
  }
};

// Identity of a keyless lambda: shared by the copies of one `Lambda(fn)` result and nothing else.
struct LambdaKey {
  std::uint64_t serial;
  bool operator==(const LambdaKey&) const = default;
};

inline std::uint64_t NextLambdaSerial() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

template <class Method>
struct MemberTraits;

#define ENGINE_DETAIL_MEMBER_TRAITS(QUALIFIER)       \
  template <class R, class C, class... Args>         \
  struct MemberTraits<R (C::*)(Args...) QUALIFIER> { \
    using Class = C;                                 \
    using Signature = R(Args...);                    \
  };
ENGINE_DETAIL_MEMBER_TRAITS()
ENGINE_DETAIL_MEMBER_TRAITS(const)
ENGINE_DETAIL_MEMBER_TRAITS(noexcept)
ENGINE_DETAIL_MEMBER_TRAITS(const noexcept)
#undef ENGINE_DETAIL_MEMBER_TRAITS

template <class Fn>
struct FunctionTraits;
template <class R, class... Args>
struct FunctionTraits<R (*)(Args...)> {
  using Signature = R(Args...);
};
template <class R, class... Args>
struct FunctionTraits<R (*)(Args...) noexcept> {
  using Signature = R(Args...);
};

template <class T>
concept MemberFunctionPointer = std::is_member_function_pointer_v<T>;

}  // namespace detail

// The keyless result of `Lambda(fn)`: converts to any delegate whose signature `fn` accepts.
// Every call of `Lambda` makes a new identity; its copies share it.
template <class Fn>
class LambdaBinding {
 public:
  LambdaBinding(std::uint64_t serial, Fn fn) : _serial(serial), _fn(std::move(fn)) {}

 private:
  template <class Signature>
  friend class Delegate;
  std::uint64_t _serial;
  Fn _fn;
};

// The result of `Lambda(key, fn)`: its identity is the key.
template <class Key, class Fn>
class KeyedLambdaBinding {
 public:
  KeyedLambdaBinding(Key key, Fn fn) : _key(std::move(key)), _fn(std::move(fn)) {}

 private:
  template <class Signature>
  friend class Delegate;
  Key _key;
  Fn _fn;
};

template <class R, class... Args>
class Delegate<R(Args...)> {
 public:
  Delegate() = default;
  Delegate(std::nullptr_t) {}  // NOLINT: an empty delegate reads naturally as nullptr

  // A delegate of a compatible signature, with its identity kept.
  template <class R2, class... Args2>
  requires(!std::is_same_v<Delegate<R2(Args2...)>, Delegate> &&
           std::is_invocable_r_v<R, Delegate<R2(Args2...)>, Args...>)
      Delegate(Delegate<R2(Args2...)> other)  // NOLINT: converting on purpose
  {
    if (other) {
      _callable =
          std::make_shared<Forwarding<decltype(other._callable)>>(std::move(other._callable));
    }
  }

  template <class Fn>
  requires std::is_invocable_r_v<R, Fn&, Args...> Delegate(
      LambdaBinding<Fn> binding)  // NOLINT: converting on purpose
      : Delegate(detail::LambdaKey{binding._serial}, std::move(binding._fn)) {}

  template <class Key, class Fn>
  requires std::is_invocable_r_v<R, Fn&, Args...> Delegate(
      KeyedLambdaBinding<Key, Fn> binding)  // NOLINT: converting on purpose
      : Delegate(std::move(binding._key), std::move(binding._fn)) {}

  // Binders build delegates through this: `key` is the identity, `fn` the call.
  template <class Key, class Fn>
  static Delegate FromKey(Key key, Fn fn) {
    return Delegate(std::move(key), std::move(fn));
  }

  // Throws std::bad_function_call when empty.
  R operator()(Args... args) const {
    if (!_callable) throw std::bad_function_call();
    return _callable->Call(std::forward<Args>(args)...);
  }

  explicit operator bool() const { return _callable != nullptr; }

  // Same method on the same target, or the same key; two empty delegates are equal.
  friend bool operator==(const Delegate& a, const Delegate& b) {
    if (a._callable == b._callable) return true;
    if (!a._callable || !b._callable) return false;
    return a._callable->Identity().SameAs(b._callable->Identity());
  }
  friend bool operator==(const Delegate& a, std::nullptr_t) { return !a; }

 private:
  template <class Signature>
  friend class Delegate;
  using Callable = detail::DelegateCallable<R, Args...>;

  template <class Key, class Fn>
  Delegate(Key key, Fn fn)
      : _callable(std::make_shared<detail::KeyedCallable<Key, Fn, R, Args...>>(std::move(key),
                                                                               std::move(fn))) {}

  template <class InnerPtr>
  class Forwarding final : public Callable {
   public:
    explicit Forwarding(InnerPtr inner) : _inner(std::move(inner)) {}
    R Call(Args... args) const override {
      if constexpr (std::is_void_v<R>) {
        _inner->Call(std::forward<Args>(args)...);
      } else {
        return _inner->Call(std::forward<Args>(args)...);
      }
    }
    const detail::DelegateIdentity& Identity() const override { return _inner->Identity(); }

   private:
    InnerPtr _inner;
  };

  std::shared_ptr<const Callable> _callable;
};

// Strong binding: the delegate keeps the target alive.
template <class T, detail::MemberFunctionPointer Method>
requires std::is_base_of_v<typename detail::MemberTraits<Method>::Class, T>
auto Bind(std::shared_ptr<T> target, Method method) {
  using Traits = detail::MemberTraits<Method>;
  using Class = typename Traits::Class;
  const void* address = static_cast<const Class*>(target.get());
  return Delegate<typename Traits::Signature>::FromKey(
      detail::MemberKey<Method>{address, method},
      [target = std::move(target), method](auto&&... args) -> decltype(auto) {
        return std::invoke(method, static_cast<Class*>(target.get()),
                           std::forward<decltype(args)>(args)...);
      });
}

// Non-owning binding: the caller keeps the target alive for as long as the delegate may run.
template <class T, detail::MemberFunctionPointer Method>
requires std::is_base_of_v<typename detail::MemberTraits<Method>::Class, std::remove_const_t<T>>
auto Bind(T* target, Method method) {
  using Traits = detail::MemberTraits<Method>;
  using Target =
      std::conditional_t<std::is_const_v<T>, const typename Traits::Class, typename Traits::Class>;
  Target* typed = target;
  return Delegate<typename Traits::Signature>::FromKey(
      detail::MemberKey<Method>{static_cast<const void*>(typed), method},
      [typed, method](auto&&... args) -> decltype(auto) {
        return std::invoke(method, typed, std::forward<decltype(args)>(args)...);
      });
}

template <class Fn>
requires std::is_function_v<Fn>
auto Bind(Fn* function) {
  using Signature = typename detail::FunctionTraits<Fn*>::Signature;
  return Delegate<Signature>::FromKey(function, function);
}

// A lambda delegate equal only to its own copies.
template <class Fn>
LambdaBinding<std::decay_t<Fn>> Lambda(Fn&& fn) {
  return LambdaBinding<std::decay_t<Fn>>(detail::NextLambdaSerial(), std::forward<Fn>(fn));
}

// A lambda delegate whose identity is `key`: equal to every delegate made with an equal key.
template <class Key, class Fn>
requires std::equality_comparable<std::decay_t<Key>>
    KeyedLambdaBinding<std::decay_t<Key>, std::decay_t<Fn>> Lambda(Key&& key, Fn&& fn) {
  return KeyedLambdaBinding<std::decay_t<Key>, std::decay_t<Fn>>(std::forward<Key>(key),
                                                                 std::forward<Fn>(fn));
}

}  // namespace engine
