#pragma once

#include "engine/graphics/frustum.h"
#include "engine/math/bounds.h"

namespace engine {
class Camera;
}  // namespace engine

namespace Zarn::Splines::Core::Frustum {

// The six world-space planes of a view frustum, filled from a camera and reused from frame to
// frame.
class FrustumWorldPlanes {
 public:
  engine::Frustum::Planes planes{};

  // Whether the box is inside the frustum or crosses it; false only when it lies wholly on the
  // outer side of one plane.
  bool IsVisible(const engine::Bounds& bounds) const {
    return engine::Frustum::Intersects(planes, bounds);
  }
};

namespace FrustumPlanesExtension {

// Fills the planes from the camera's current view.
void FromCamera(FrustumWorldPlanes& frustumPlanes, const engine::Camera& camera);

}  // namespace FrustumPlanesExtension

}  // namespace Zarn::Splines::Core::Frustum
