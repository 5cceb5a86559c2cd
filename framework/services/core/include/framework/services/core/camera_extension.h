#pragma once

#include "engine/graphics/camera.h"
#include "engine/math/vec3.h"

namespace Zarn::Core::CameraExtenstion {

// Where the camera's ray through the screen point meets the plane facing along the camera's
// forward f through f * screenPoint.z (measured from the world origin, not from the camera).
// A ray parallel to the plane gives the ray's origin; a plane behind the camera still gives the
// point on the line.
engine::Vec3 ScreenToWorld(const engine::Camera& camera, engine::Vec3 screenPoint);

}  // namespace Zarn::Core::CameraExtenstion
