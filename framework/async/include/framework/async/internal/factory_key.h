#pragma once

// A flow factory used as a dictionary key: equal when it calls the same method on the same target,
// whatever its arguments; factories of different signatures are never equal.

#include <memory>
#include <utility>

#include "engine/core/event/delegate.h"

namespace Zarn::Core::Asyncs::Internal {

class FactoryKey {
 public:
  template <class Signature>
  explicit FactoryKey(engine::Delegate<Signature> factory)
      : _key(std::make_shared<const Holder<engine::Delegate<Signature>>>(std::move(factory))) {}

  friend bool operator==(const FactoryKey& a, const FactoryKey& b) {
    return a._key->Equals(*b._key);
  }

 private:
  struct Base {
    virtual ~Base() = default;
    virtual bool Equals(const Base& other) const = 0;
  };
  template <class D>
  struct Holder final : Base {
    explicit Holder(D d) : delegate(std::move(d)) {}
    bool Equals(const Base& other) const override {
      const auto* same = dynamic_cast<const Holder*>(&other);
      return same != nullptr && same->delegate == delegate;
    }
    D delegate;
  };

  std::shared_ptr<const Base> _key;
};

}  // namespace Zarn::Core::Asyncs::Internal
