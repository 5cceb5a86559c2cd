#pragma once

// The one walk over a canvas's tree that drawing and hit testing share, so what shows and what
// is hit agree: graphics in hierarchy order (pre-order, active objects only), each with what
// the groups and masks above it make of it.

#include <algorithm>
#include <array>
#include <cmath>

#include "element_kinds.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quat.h"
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
  Rect rect;          // the element's own rectangle
  bool hasPoint = false;
  Vec3 point;  // the walk's point in the element's own space, when there is one
};

// A point of the parent's space in the transform's own space: the local pose undone.
inline bool IntoLocal(const Transform& at, Vec3& point) {
  const Vec3 scale = at.localScale();
  if (std::abs(scale.x) < 1e-12f || std::abs(scale.y) < 1e-12f || std::abs(scale.z) < 1e-12f) {
    return false;
  }
  const Quat rotation = at.localRotation();
  const Vec3 moved = point - at.localPosition();
  // Most elements are not turned: with no vector part the turn undone gives the same point.
  const bool turned = rotation.x != 0.0f || rotation.y != 0.0f || rotation.z != 0.0f;
  const Vec3 unrotated = turned ? Quat::Inverse(rotation) * moved : moved;
  if (scale.x == 1.0f && scale.y == 1.0f && scale.z == 1.0f) {
    point = unrotated;
    return true;
  }
  point = {unrotated.x / scale.x, unrotated.y / scale.y, unrotated.z / scale.z};
  return true;
}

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
void WalkElement(const Transform& at, ElementState state, const Rect& parentRect,
                 GraphicVisit& place, const Matrix4x4& worldToCanvas, ElementKinds& kinds,
                 Visit& visit) {
  const SceneObject& object = at.sceneObject();
  if (!object.activeInHierarchy()) return;
  const Mask* mask = nullptr;
  const RectTransform* element = nullptr;
  bool clips = false;
  bool hasGraphics = false;
  // Groups first, so they cover the object's own graphics.
  for (const auto& component : object.components()) {
    const Component* c = component.get();
    const std::uint8_t kind = kinds.Of(*c);
    hasGraphics = hasGraphics || (kind & kGraphicKind) != 0;
    if ((kind & kRectTransformKind) != 0) {
      element = static_cast<const RectTransform*>(c);
    } else if ((kind & kCanvasGroupKind) != 0) {
      const auto* group = static_cast<const CanvasGroup*>(c);
      if (!group->enabled()) continue;
      if (group->ignoreParentGroups()) {
        state.alpha = group->alpha();
        state.blocksHits = group->blocksHits();
      } else {
        state.alpha *= group->alpha();
        state.blocksHits = state.blocksHits && group->blocksHits();
      }
    } else if ((kind & kMaskKind) != 0) {
      const auto* maskHere = static_cast<const Mask*>(c);
      if (maskHere->enabled()) mask = maskHere, clips = true;
    } else if ((kind & kRectClipKind) != 0) {
      clips = clips || static_cast<const RectClip*>(c)->enabled();
    }
  }
  // Laid out on the way down: each element against its parent's rectangle.
  Rect own;
  if (element != nullptr) {
    element->UpdateLayoutIn(parentRect);
    own = element->RectIn(parentRect);
  }
  const bool hadPoint = place.hasPoint;
  const Vec3 parentPoint = place.point;
  if (place.hasPoint) place.hasPoint = IntoLocal(at, place.point);
  place.rect = own;
  for (const auto& component : object.components()) {
    if (!hasGraphics) break;
    const Component& each = *component;
    if (&each == &at || (kinds.Of(each) & kGraphicKind) == 0) continue;
    const auto* graphic = static_cast<const Graphic*>(&each);
    if (!graphic->enabled() || graphic->isMarkedForDestroy()) continue;
    place.graphic = graphic;
    place.state = state;
    place.drawn = mask == nullptr || mask->showMaskGraphic();
    visit(static_cast<const GraphicVisit&>(place));
  }
  bool walkChildren = true;
  if (clips && element != nullptr) {
    const Rect box = CanvasSpaceRect(*element, worldToCanvas);
    state.clip = state.clipped ? Intersect(state.clip, box) : box;
    state.clipped = true;
    walkChildren = state.clip.width > 0.0f && state.clip.height > 0.0f;  // else nothing shows
  }
  if (walkChildren) {
    const Vec3 ownPoint = place.point;
    const bool ownHasPoint = place.hasPoint;
    for (std::size_t i = 0; i < at.childCount(); ++i) {
      place.point = ownPoint;
      place.hasPoint = ownHasPoint;
      WalkElement(at.GetChild(i), state, own, place, worldToCanvas, kinds, visit);
    }
  }
  place.point = parentPoint;
  place.hasPoint = hadPoint;
}

// Visits every graphic under `root` (the canvas's own included) in drawing order, laying each
// element out on the way. With `point` (in the space of root's parent), each visit carries it in
// the element's own space.
template <class Visit>
void WalkCanvas(const Transform& root, const Rect& rootParentRect, const Matrix4x4& worldToCanvas,
                const Vec3* point, ElementKinds& kinds, Visit&& visit) {
  GraphicVisit place;
  place.hasPoint = point != nullptr;
  if (point != nullptr) place.point = *point;
  WalkElement(root, ElementState{}, rootParentRect, place, worldToCanvas, kinds, visit);
}

}  // namespace engine::detail
