#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/services/core/disposable.h"

namespace Zarn::Core {

template <class T>
concept DisposableValue = !std::is_pointer_v<T> && requires(T & item) {
  item.Dispose();
};

template <class T>
concept SharedDisposable = requires(T& item) {
  typename T::element_type;
  requires std::same_as<T, std::shared_ptr<typename T::element_type>>;
  item->Dispose();
};

// Collects disposables and disposes them together, in the order they were added. Anything that
// is not disposable is let through untouched, so additions can be written inline:
//   auto token = disposables.Add(locks.Lock());
// A shared object counts once however often it is added; a disposable value is copied and the
// copy is what gets disposed (equal values count once).
class Disposables : public IDisposable {
 public:
  template <class T>
  T Add(T disposableItem) {
    static_assert(!(std::is_pointer_v<T> && requires(T p) { p->Dispose(); }),
                  "pass a std::shared_ptr: a raw pointer cannot be kept alive until Dispose");
    if constexpr (SharedDisposable<T>) {
      if (disposableItem) {
        AddMember(std::make_unique<SharedMember<typename T::element_type>>(disposableItem));
      }
    } else if constexpr (DisposableValue<T> && std::copy_constructible<T>) {
      AddMember(std::make_unique<ValueMember<T>>(disposableItem));
    }
    return disposableItem;
  }

  // Disposes every member once, in order, then forgets them. When a member throws, the members
  // after it are left undisposed and the set is kept.
  void Dispose() override;

  std::size_t Count() const { return _disposables.size(); }

 private:
  struct Member {
    virtual ~Member() = default;
    virtual void Dispose() = 0;
    virtual bool Same(const Member& other) const = 0;
    // The shared object's address, so a Base and a Derived pointer to one object match.
    virtual const void* Address() const { return nullptr; }
  };

  template <class T>
  struct SharedMember final : Member {
    explicit SharedMember(std::shared_ptr<T> p) : item(std::move(p)) {}
    void Dispose() override { item->Dispose(); }
    bool Same(const Member& other) const override { return other.Address() == Address(); }
    const void* Address() const override {
      if constexpr (std::is_polymorphic_v<T>) {
        return dynamic_cast<const void*>(item.get());
      } else {
        return static_cast<const void*>(item.get());
      }
    }
    std::shared_ptr<T> item;
  };

  template <class T>
  struct ValueMember final : Member {
    explicit ValueMember(T v) : item(std::move(v)) {}
    void Dispose() override { item.Dispose(); }
    bool Same(const Member& other) const override {
      if constexpr (std::equality_comparable<T>) {
        const auto* value = dynamic_cast<const ValueMember*>(&other);
        return value != nullptr && static_cast<bool>(value->item == item);
      } else {
        return false;
      }
    }
    T item;
  };

  void AddMember(std::unique_ptr<Member> member);

  std::vector<std::unique_ptr<Member>> _disposables;
};

}  // namespace Zarn::Core
