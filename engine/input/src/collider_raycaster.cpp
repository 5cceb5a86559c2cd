/*
 * Finds the colliders a camera's ray crosses and turns each physics hit into a RaycastResult for
 * the event system. Raycast takes the camera on its own object, asks Physics2D for hits on the
 * event mask's layers, and fills the sorting keys from what draws the hit object. It appends hits
 * as physics returns them; the event system's sort later uses those keys to put the topmost first.
 */
#include "engine/input/collider_raycaster.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sorting_group.h"
#include "engine/graphics/sorting_layer.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d.h"

namespace engine {
namespace {

// Where the hit object is drawn: the layer and order of the outermost enabled sorting group
// around it (which places it among everything else), else of its first enabled renderer, else
// the Default layer's place with order 0.
void SetSortingKeys(const Collider2D& collider, RaycastResult& result) {
  const SortingGroup* outermost = nullptr;
  // Each enabled group overwrites the one before, and returning true keeps the visit going, so the
  // last one visited, the outermost, wins.
  collider.VisitComponentsInParents(false, [&](Component& component) {
    auto* group = dynamic_cast<SortingGroup*>(&component);
    if (group != nullptr && group->enabled()) outermost = group;
    return true;
  });
  if (outermost != nullptr) {
    result.sortingLayer = SortingLayer::GetLayerValueFromName(outermost->sortingLayerName());
    result.sortingOrder = outermost->sortingOrder();
    return;
  }
  for (const auto& component : collider.sceneObject().components()) {
    const auto* renderer = dynamic_cast<const Renderer*>(component.get());
    if (renderer != nullptr && renderer->enabled()) {
      result.sortingLayer = SortingLayer::GetLayerValueFromName(renderer->sortingLayerName());
      result.sortingOrder = renderer->sortingOrder();
      return;
    }
  }
  // sortingOrder keeps its initial 0 here.
  result.sortingLayer = SortingLayer::GetLayerValueFromID(0);
}

}  // namespace

Camera* ColliderRaycaster::eventCamera() const {
  Camera* camera = GetComponent<Camera>();
  return camera != nullptr && camera->isActiveAndEnabled() ? camera : nullptr;
}

void ColliderRaycaster::Raycast(Vec2 screenPosition, std::vector<RaycastResult>& out) {
  Camera* camera = eventCamera();
  if (camera == nullptr) return;
  const Ray ray = camera->ScreenPointToRay(Vec3(screenPosition, 0.0f));
  // The ray starts at the near plane, so its length is the clip range: planes at 1 and 101 give a
  // reach of 100.
  const float reach = camera->farClipPlane() - camera->nearClipPlane();
  for (const RaycastHit2D& hit : Physics2D::RaycastAll(ray, reach, _eventMask)) {
    RaycastResult result;
    result.object = Ref<SceneObject>(&hit.collider->sceneObject());
    result.raycaster = Ref<BaseRaycaster>(this);
    result.camera = Ref<Camera>(camera);
    result.worldPosition = Vec3(hit.point, hit.collider->transform().position().z);
    result.screenPosition = screenPosition;
    result.distance = hit.distance;
    SetSortingKeys(*hit.collider, result);
    out.push_back(std::move(result));
  }
}

}  // namespace engine
