/*
 * Builds the six planes that bound a camera's view in world space and tests boxes against them.
 * Every normal points into the view, so a point lies inside when its distance to each plane is not
 * negative. FromCamera works the planes out once from the camera's transform and lens, and
 * Intersects can then take them for any number of boxes.
 */
#include "engine/graphics/frustum.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"

namespace engine {

Frustum::Planes Frustum::FromCamera(const Camera& camera) {
  const Transform& transform = camera.transform();
  const Vec3 position = transform.position();
  const Quat rotation = transform.rotation();
  const Vec3 right = rotation * Vec3::right;
  const Vec3 up = rotation * Vec3::up;
  const Vec3 forward = rotation * Vec3::forward;

  const Plane nearPlane(forward, position + forward * camera.nearClipPlane());
  const Plane farPlane(-forward, position + forward * camera.farClipPlane());

  if (camera.orthographic()) {
    const float halfHeight = camera.orthographicSize();
    const float halfWidth = halfHeight * camera.aspect();
    return {Plane(right, position - right * halfWidth),
            Plane(-right, position + right * halfWidth),
            Plane(up, position - up * halfHeight),
            Plane(-up, position + up * halfHeight),
            nearPlane,
            farPlane};
  }

  // The side planes pass through the camera; each normal leans towards the forward by the tangent
  // of the half angle on its axis.
  const float tanHalfHeight = std::tan(camera.fieldOfView() * 0.5f * Mathf::Deg2Rad);
  // With a 90 degree field of view and an aspect of 2 the tangents are 1 and 2. The left normal is
  // then right + 2 * forward, and a point 1 ahead and 2 to the left gives -2 + 2 = 0, exactly on
  // the plane.
  const float tanHalfWidth = tanHalfHeight * camera.aspect();
  return {Plane(right + forward * tanHalfWidth, position),
          Plane(-right + forward * tanHalfWidth, position),
          Plane(up + forward * tanHalfHeight, position),
          Plane(-up + forward * tanHalfHeight, position),
          nearPlane,
          farPlane};
}

bool Frustum::Intersects(std::span<const Plane, kPlaneCount> planes, const Bounds& bounds) {
  for (const Plane& plane : planes) {
    // The distance of the box corner farthest along the plane's normal.
    const Vec3& n = plane.normal;
    // Absolute values pick the farthest corner without visiting all eight. With normal (1, 0, 0)
    // and an x extent of 2, a centre at distance -3 gives -1 and is outside; at -1.5 it gives 0.5
    // and still reaches in.
    const float reach = std::abs(n.x) * bounds.extents.x + std::abs(n.y) * bounds.extents.y +
                        std::abs(n.z) * bounds.extents.z;
    if (plane.GetDistanceToPoint(bounds.center) + reach < 0.0f) return false;
  }
  // True means "may be visible": a large box near a frustum edge can pass every plane and still
  // miss the view.
  return true;
}

}  // namespace engine
