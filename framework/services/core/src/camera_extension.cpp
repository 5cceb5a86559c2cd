/*
 * Turns a screen point into a world point by meeting its camera ray with a plane whose normal is
 * the camera's forward axis.
 */
#include "framework/services/core/camera_extension.h"

#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/ray.h"

namespace Zarn::Core::CameraExtenstion {

engine::Vec3 ScreenToWorld(const engine::Camera& camera, engine::Vec3 screenPoint) {
  const engine::Vec3 f = camera.transform().forward();
  const float length = f.magnitude();
  const engine::Vec3 n = length > 1e-5f ? f / length : engine::Vec3::zero;
  const engine::Vec3 planePoint = f * screenPoint.z;

  const engine::Ray ray = camera.ScreenPointToRay(screenPoint);
  const float d = engine::Vec3::Dot(n, ray.direction);
  const float num = engine::Vec3::Dot(n, planePoint) - engine::Vec3::Dot(n, ray.origin);
  // A ray parallel to the plane, or a zero n, makes d about 0; enter is then 0 and the ray's
  // origin comes back instead of a division by zero.
  const float enter = engine::Mathf::Approximately(d, 0.0f) ? 0.0f : num / d;
  return ray.origin + ray.direction * enter;
}

}  // namespace Zarn::Core::CameraExtenstion
