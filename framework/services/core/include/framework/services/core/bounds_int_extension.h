#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>

namespace Zarn::Core::BoundsIntExtension {

// An integer box given as a position and a size (three 32-bit integers each), and an integer
// point: the shapes of the engine's integer box and vector.
template <class V>
concept IntVector3 = requires(V v) {
  { v.x } -> std::convertible_to<std::int32_t>;
  { v.y } -> std::convertible_to<std::int32_t>;
  { v.z } -> std::convertible_to<std::int32_t>;
};

template <class B>
concept IntBox = std::copy_constructible<B> && requires(B b) {
  requires IntVector3<decltype(b.position)>;
  requires IntVector3<decltype(b.size)>;
};

namespace detail {

// One axis: a point below the box moves the position down to it, keeping the upper edge; a point
// above it stretches the size to end exactly on it; a point inside or on an edge changes nothing.
inline void ExpandAxis(std::int32_t& p, std::int32_t& s, std::int32_t q) {
  const std::int64_t end = std::int64_t{p} + s;
  const std::int64_t lo = std::min<std::int64_t>(p, end);
  const std::int64_t hi = std::max<std::int64_t>(p, end);
  if (q < lo) {
    p = q;
    s = static_cast<std::int32_t>(hi - q);
  }
  if (std::max<std::int64_t>(p, std::int64_t{p} + s) < q) {
    s = static_cast<std::int32_t>(std::int64_t{q} - p);
  }
}

}  // namespace detail

// A new box grown to reach the point, axis by axis; the argument is not changed.
template <IntBox Box, IntVector3 Point>
Box Expand(Box bounds, const Point& point) {
  detail::ExpandAxis(bounds.position.x, bounds.size.x, point.x);
  detail::ExpandAxis(bounds.position.y, bounds.size.y, point.y);
  detail::ExpandAxis(bounds.position.z, bounds.size.z, point.z);
  return bounds;
}

}  // namespace Zarn::Core::BoundsIntExtension
