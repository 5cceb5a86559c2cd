#pragma once

#include "engine/math/bounds.h"
#include "engine/math/matrix4x4.h"

namespace engine::detail {

// The world box around a local box under a transform (optionally mirrored on x or y first).
inline Bounds TransformBounds(const Matrix4x4& toWorld, const Bounds& local, bool flipX = false,
                              bool flipY = false) {
  const Vec3 lo = local.min();
  const Vec3 hi = local.max();
  Bounds out;
  bool first = true;
  // A flat box (a sprite's) has four corners, not eight.
  const int corners = lo.z == hi.z ? 4 : 8;
  for (int corner = 0; corner < corners; ++corner) {
    Vec3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
    if (flipX) p.x = -p.x;
    if (flipY) p.y = -p.y;
    const Vec3 world = toWorld.MultiplyPoint3x4(p);
    if (first) {
      out = Bounds(world, Vec3::zero);
      first = false;
    } else {
      out.Encapsulate(world);
    }
  }
  return out;
}

}  // namespace engine::detail
