/*
 * Turns a screen position into the list of graphics under it on one root canvas. The canvas is
 * placed for the screen first, then the position is projected to a world point, and the shared
 * canvas walk carries that point down the tree while a callback tests each graphic. Hits are
 * appended to the caller's list, topmost first. Without a live root canvas nothing is added.
 */
#include "engine/ui/canvas_raycaster.h"

#include <cmath>

#include "canvas_walk.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sorting_layer.h"
#include "engine/ui/canvas.h"
#include "ui_state.h"

namespace engine {

Canvas* CanvasRaycaster::LiveCanvas() const {
  Canvas* canvas = GetComponent<Canvas>();
  if (canvas == nullptr || !canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) {
    return nullptr;
  }
  return canvas;
}

Camera* CanvasRaycaster::eventCamera() const {
  const Canvas* canvas = LiveCanvas();
  return canvas != nullptr ? canvas->eventCamera() : nullptr;
}

void CanvasRaycaster::Raycast(Vec2 screenPosition, std::vector<RaycastResult>& out) {
  Canvas* canvas = LiveCanvas();
  if (canvas == nullptr) return;
  // Has to come before the matrices below are read, as they depend on where the canvas stands.
  canvas->PlaceForScreen();
  const Transform& root = canvas->transform();
  Camera* camera = canvas->eventCamera();
  Vec3 world;
  float distance = 0.0f;
  if (!canvas->ScreenPointToWorld(screenPosition, world, distance)) return;
  const Matrix4x4 worldToCanvas = root.localToWorldMatrix().inverse();
  const Vec3 inCanvas = worldToCanvas.MultiplyPoint3x4(world);

  const std::size_t first = out.size();
  int order = 0;
  const int sortingLayer = SortingLayer::GetLayerValueFromName(canvas->sortingLayerName());
  const Transform* above = root.parent();
  const RectTransform* aboveRect = canvas->rectTransform().parentRect();
  // The walk undoes the root's own pose too, so it needs the point one level higher, in the space
  // of the root's parent.
  const Vec3 point = above != nullptr ? above->InverseTransformPoint(world) : world;
  detail::WalkCanvas(
      root, aboveRect != nullptr ? aboveRect->rect() : Rect(), worldToCanvas, &point,
      detail::Ui().elementKinds, [&](const detail::GraphicVisit& visit) {
        // Counted before any test, so depth is the place in drawing order even when earlier
        // graphics are not hit.
        const int depth = order++;
        const Graphic& graphic = *visit.graphic;
        if (!graphic.hitTarget() || !visit.state.blocksHits) return;
        const Rect& clip = visit.state.clip;
        if (visit.state.clipped && !(inCanvas.x >= clip.xMin() && inCanvas.x <= clip.xMax() &&
                                     inCanvas.y >= clip.yMin() && inCanvas.y <= clip.yMax())) {
          return;
        }
        if (!visit.hasPoint ||
            !graphic.HitsLocalPoint({visit.point.x, visit.point.y}, visit.rect)) {
          return;
        }
        RaycastResult& hit = out.emplace_back();
        hit.object = Ref<SceneObject>(&graphic.sceneObject());
        hit.raycaster = Ref<BaseRaycaster>(this);
        hit.camera = Ref<Camera>(camera);
        hit.worldPosition = world;
        hit.screenPosition = screenPosition;
        hit.distance = distance;
        hit.sortingLayer = sortingLayer;
        hit.sortingOrder = canvas->sortingOrder();
        hit.depth = depth;
      });
  // Topmost first: what is drawn last lies over the rest.
  std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

}  // namespace engine
