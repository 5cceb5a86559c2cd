#pragma once

// The one walk over a canvas's tree that drawing and hit testing share, so what shows and what
// is hit agree: graphics in hierarchy order (pre-order, active objects only), each with what
// the groups and masks above it make of it.

#include <algorithm>
#include <array>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/rect.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"

namespace engine::detail {

struct ElementState {
  float alpha = 1.0f;
  bool blocksHits = true;
  bool clipped = false;
  Rect clip;  // in the canvas's space, when clipped
};

struct GraphicVisit {
  const Graphic* graphic = nullptr;
  ElementState state;
  bool drawn = true;  // false for a mask's hidden graphic, which still clips and is hit
};

// The box around an element's rectangle in the canvas's space.
inline Rect CanvasSpaceRect(const RectTransform& element, const Matrix4x4& worldToCanvas) {
  std::array<Vec3, 4> corners{};
  element.GetWorldCorners(corners);
  Vec2 low(corners[0].x, corners[0].y);
  Vec2 high = low;
  bool first = true;
  for (const Vec3& corner : corners) {
    const Vec3 local = worldToCanvas.MultiplyPoint3x4(corner);
    const Vec2 point(local.x, local.y);
    low = first ? point : Vec2::Min(low, point);
    high = first ? point : Vec2::Max(high, point);
    first = false;
  }
  return Rect::MinMaxRect(low.x, low.y, high.x, high.y);
}

inline Rect Intersect(const Rect& a, const Rect& b) {
  const float xMin = std::max(a.xMin(), b.xMin());
  const float yMin = std::max(a.yMin(), b.yMin());
  const float xMax = std::max(xMin, std::min(a.xMax(), b.xMax()));
  const float yMax = std::max(yMin, std::min(a.yMax(), b.yMax()));
  return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

template <class Visit>
void WalkElement(const Transform& at, ElementState state, const Matrix4x4& worldToCanvas,
                 Visit& visit) {
  const SceneObject& object = at.sceneObject();
  if (!object.activeInHierarchy()) return;
  const Mask* mask = nullptr;
  bool clips = false;
  // Groups first, so they cover the object's own graphics.
  for (const auto& component : object.components()) {
    if (const auto* group = dynamic_cast<const CanvasGroup*>(component.get())) {
      if (!group->enabled()) continue;
      if (group->ignoreParentGroups()) {
        state.alpha = group->alpha();
        state.blocksHits = group->blocksHits();
      } else {
        state.alpha *= group->alpha();
        state.blocksHits = state.blocksHits && group->blocksHits();
      }
    } else if (const auto* maskHere = dynamic_cast<const Mask*>(component.get())) {
      if (maskHere->enabled()) mask = maskHere, clips = true;
    } else if (const auto* rectClip = dynamic_cast<const RectClip*>(component.get())) {
      clips = clips || rectClip->enabled();
    }
  }
  for (const auto& component : object.components()) {
    const auto* graphic = dynamic_cast<const Graphic*>(component.get());
    if (graphic == nullptr || !graphic->enabled() || graphic->isMarkedForDestroy()) continue;
    GraphicVisit entry{graphic, state, mask == nullptr || mask->showMaskGraphic()};
    visit(entry);
  }
  if (clips) {
    if (const auto* element = object.GetComponent<RectTransform>()) {
      const Rect own = CanvasSpaceRect(*element, worldToCanvas);
      state.clip = state.clipped ? Intersect(state.clip, own) : own;
      state.clipped = true;
      if (state.clip.width <= 0.0f || state.clip.height <= 0.0f) return;  // nothing below shows
    }
  }
  for (std::size_t i = 0; i < at.childCount(); ++i) {
    WalkElement(at.GetChild(i), state, worldToCanvas, visit);
  }
}

// Visits every graphic under `root` (the canvas's own included) in drawing order.
template <class Visit>
void WalkCanvas(const Transform& root, const Matrix4x4& worldToCanvas, Visit&& visit) {
  WalkElement(root, ElementState{}, worldToCanvas, visit);
}

}  // namespace engine::detail
