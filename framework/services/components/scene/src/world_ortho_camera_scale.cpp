/*
 * Sets an orthographic camera's size from its aspect ratio, reading the aspect afresh in each
 * AfterUpdate.
 */
#include "framework/services/components/scene/world_ortho_camera_scale.h"

#include <algorithm>

#include "framework/services/components/scene/required_component.h"

namespace Zarn::Core {

void WorldOrthoCameraScale::Awake() {
  _camera = detail::RequiredOnObject<engine::Camera>(*this, "a Camera");
}

void WorldOrthoCameraScale::AfterUpdate() {
  // Looks again while the reference is empty, so a camera added later is picked up.
  if (!_camera) _camera = GetComponent<engine::Camera>();
  if (engine::Camera* camera = _camera.get()) Apply(*camera);
}

void WorldOrthoCameraScale::Apply(engine::Camera& worldCamera) const {
  const float aspect = worldCamera.aspect();
  const float tall = _referenceHeightAspect.x / _referenceHeightAspect.y;
  const float wide = _referenceWidthAspect.x / _referenceWidthAspect.y;
  // With the defaults, an aspect of 1.5 gives t = 0.375 and a size of 10.24 - 2.56 * 0.375 = 9.28.
  const float t = std::clamp((aspect - tall) / (wide - tall), 0.0f, 1.0f);
  const RangeFloat& size = _orthographicSizeRange;
  worldCamera.SetOrthographicSize(size.min + (size.max - size.min) * t);
}

}  // namespace Zarn::Core
