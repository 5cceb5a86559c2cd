#include "engine/input/collider_raycaster.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d.h"

namespace engine {

Camera* ColliderRaycaster::eventCamera() const {
  Camera* camera = GetComponent<Camera>();
  return camera != nullptr && camera->isActiveAndEnabled() ? camera : nullptr;
}

void ColliderRaycaster::Raycast(Vec2 screenPosition, std::vector<RaycastResult>& out) {
  Camera* camera = eventCamera();
  if (camera == nullptr) return;
  const Ray ray = camera->ScreenPointToRay(Vec3(screenPosition, 0.0f));
  const float reach = camera->farClipPlane() - camera->nearClipPlane();
  for (const RaycastHit2D& hit : Physics2D::RaycastAll(ray, reach, _eventMask)) {
    RaycastResult result;
    result.object = Ref<SceneObject>(&hit.collider->sceneObject());
    result.raycaster = Ref<BaseRaycaster>(this);
    result.camera = Ref<Camera>(camera);
    result.worldPosition = Vec3(hit.point, hit.collider->transform().position().z);
    result.screenPosition = screenPosition;
    result.distance = hit.distance;
    out.push_back(std::move(result));
  }
}

}  // namespace engine
