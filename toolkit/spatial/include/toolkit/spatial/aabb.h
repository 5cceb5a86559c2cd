#pragma once

#include <memory>
#include <type_traits>

#include "engine/math/bounds.h"
#include "toolkit/spatial/frustum_world_planes.h"

namespace Zarn::Splines::Core::Frustum {

// An item that is culled by its axis-aligned box.
class IAabb {
 public:
  virtual ~IAabb() = default;
  virtual engine::Bounds bounds() const = 0;
};

namespace detail {

template <class U>
const IAabb* PointeeAsAabb(const U* pointee) {
  if (pointee == nullptr) return nullptr;
  if constexpr (std::is_base_of_v<IAabb, U>) {
    return pointee;
  } else if constexpr (std::is_polymorphic_v<U>) {
    return dynamic_cast<const IAabb*>(pointee);
  } else {
    return nullptr;
  }
}

}  // namespace detail

// The box of an item when the item is an IAabb: a value that derives from it, or a raw or smart
// pointer to an object that does (found by dynamic_cast for polymorphic types). Anything else,
// a null pointer included, has no box.
template <class T>
const IAabb* AsAabb(const T& value) {
  if constexpr (std::is_pointer_v<T>) {
    return detail::PointeeAsAabb(value);
  } else if constexpr (requires { requires std::is_pointer_v<decltype(value.get())>; }) {
    return detail::PointeeAsAabb(value.get());
  } else {
    return detail::PointeeAsAabb(std::addressof(value));
  }
}

}  // namespace Zarn::Splines::Core::Frustum

namespace Zarn::Splines::Core::Frustum::Bsp {

// Decides whether a tree node's box holds an item.
template <class T>
class IAabbCheck {
 public:
  virtual ~IAabbCheck() = default;
  virtual bool Contains(const engine::Bounds& bounds, const T& value) const = 0;
};

// Decides whether an item may be seen through a frustum.
template <class T>
class IFrustumCheck {
 public:
  virtual ~IFrustumCheck() = default;
  virtual bool IsVisible(const FrustumWorldPlanes& frustum, const T& value) const = 0;
};

// An item with a box is held when both corners of its box are inside (faces included); an item
// without one is held by every box.
template <class T>
class AabbCheck final : public IAabbCheck<T> {
 public:
  bool Contains(const engine::Bounds& bounds, const T& value) const override {
    const IAabb* aabb = AsAabb(value);
    if (aabb == nullptr) return true;
    const engine::Bounds box = aabb->bounds();
    return bounds.Contains(box.min()) && bounds.Contains(box.max());
  }
};

// An item with a box is visible when its box meets the frustum; one without is always visible.
template <class T>
class FrustumCheckAabb final : public IFrustumCheck<T> {
 public:
  bool IsVisible(const FrustumWorldPlanes& frustum, const T& value) const override {
    const IAabb* aabb = AsAabb(value);
    return aabb == nullptr || frustum.IsVisible(aabb->bounds());
  }
};

}  // namespace Zarn::Splines::Core::Frustum::Bsp
