/*
 * Replaces all the planes with those of the camera as it is now, so call this again after it
 * moves.
 */
#include "toolkit/spatial/frustum_world_planes.h"

#include "engine/graphics/camera.h"

namespace Zarn::Splines::Core::Frustum::FrustumPlanesExtension {

void FromCamera(FrustumWorldPlanes& frustumPlanes, const engine::Camera& camera) {
  frustumPlanes.planes = engine::Frustum::FromCamera(camera);
}

}  // namespace Zarn::Splines::Core::Frustum::FrustumPlanesExtension
