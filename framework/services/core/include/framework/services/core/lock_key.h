#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

namespace Zarn::Core {

template <class T>
concept LockKeyValue = std::equality_comparable<T> && std::copy_constructible<T> &&
    requires(const T& v) {
  { std::hash<T>{}(v) } -> std::convertible_to<std::size_t>;
};

// A key of any hashable type, compared by the type's own equality: keys of different types are
// never equal. Text keys are held as std::string so that equal texts are one key.
class LockKey {
 public:
  template <class T>
  requires(!std::same_as<std::decay_t<T>, LockKey>) &&
      LockKeyValue<T> LockKey(
          T value)  // NOLINT: any key converts, as the callers pass plain values
      : _holder(std::make_shared<Holder<T>>(std::move(value))) {}

  LockKey(const char* text) : LockKey(std::string(text)) {}       // NOLINT: see above
  LockKey(std::string_view text) : LockKey(std::string(text)) {}  // NOLINT: see above

  std::size_t Hash() const { return _holder->Hash(); }

  // A template, so that comparing other types never considers converting them into keys.
  template <std::same_as<LockKey> Key>
  friend bool operator==(const Key& a, const Key& b) {
    return a._holder->Equals(*b._holder);
  }

 private:
  struct Concept {
    virtual ~Concept() = default;
    virtual std::size_t Hash() const = 0;
    virtual bool Equals(const Concept& other) const = 0;
    virtual std::type_index Type() const = 0;
  };

  template <class T>
  struct Holder final : Concept {
    explicit Holder(T v) : value(std::move(v)) {}
    std::size_t Hash() const override { return std::hash<T>{}(value); }
    bool Equals(const Concept& other) const override {
      return other.Type() == Type() && static_cast<const Holder&>(other).value == value;
    }
    std::type_index Type() const override { return typeid(T); }
    T value;
  };

  std::shared_ptr<const Concept> _holder;
};

}  // namespace Zarn::Core

template <>
struct std::hash<Zarn::Core::LockKey> {
  std::size_t operator()(const Zarn::Core::LockKey& key) const { return key.Hash(); }
};
