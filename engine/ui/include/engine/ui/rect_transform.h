#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/math/rect.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/reflect/type_builder.h"

namespace engine {

enum class RectAxis : unsigned char { Horizontal, Vertical };

// The rectangle of a UI element, laid out in its parent's rectangle. Each corner of the element
// is pinned to a point of the parent's rectangle: anchorMin and anchorMax are those points as
// fractions of the parent's size (equal anchors pin the element to one point, apart ones stretch
// it with the parent). sizeDelta is the size beyond the anchors' span, pivot the point of the
// element (in fractions of its own size) that anchoredPosition places relative to the anchors.
//
// The object's Transform keeps the element's place: its local position is the pivot in the
// parent's space. The anchored position reads it relative to the anchor point, so moving the
// transform directly moves the element too, and when the parent's rectangle changes the
// element moves with its anchors (the next time it is read or laid out).
//
// A root element without a canvas has no parent rectangle: its size is its sizeDelta.
class RectTransform final : public Component {
  ENGINE_COMPONENT(RectTransform, "Engine.UI.RectTransform");

 public:
  RectTransform() = default;
  RectTransform(const RectTransform& other) = default;
  // Its children lay out against no rectangle from now on.
  ~RectTransform() override;
  static void Describe(TypeBuilder<RectTransform>& b);

  Vec2 anchorMin() const { return _anchorMin; }
  Vec2 anchorMax() const { return _anchorMax; }
  Vec2 pivot() const { return _pivot; }
  Vec2 sizeDelta() const { return _sizeDelta; }
  // The pivot's offset from the anchor reference point, in the parent's units.
  Vec2 anchoredPosition() const;
  Vec3 anchoredPosition3D() const;

  // Each keeps the anchored position (and the size delta), as an editor does.
  void SetAnchorMin(Vec2 anchor);
  void SetAnchorMax(Vec2 anchor);
  void SetPivot(Vec2 pivot);
  void SetSizeDelta(Vec2 size);
  void SetAnchoredPosition(Vec2 position);
  // The lower-left corner's offset from the lower-left anchor point and the upper-right corner's
  // from the upper-right one, in the parent's units. Setting one moves that corner alone: the
  // size delta and the anchored position change together, the other corner stays.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 offset);
  void SetOffsetMax(Vec2 offset);
  // The size along one axis, whatever the anchors (sizeDelta takes up the difference).
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  void SetSize(RectAxis axis, float size) { SetSizeWithCurrentAnchors(axis, size); }

  // In the element's own space: the pivot is (0, 0).
  Rect rect() const;
  // Lower-left, upper-left, upper-right, lower-right, in world space.
  void GetWorldCorners(std::array<Vec3, 4>& corners) const;
  void GetLocalCorners(std::array<Vec3, 4>& corners) const;

  // The parent's rectangle element, or nullptr.
  RectTransform* parentRect() const;
  // Whether a world point, seen along the element's forward, lies in its rectangle.
  bool ContainsWorldPoint(Vec3 world) const;

  // Brings the transform's position up to the anchors in the current parent rectangle (the
  // layout pass does it for every element; reads do it for the one read).
  void UpdateLayout() const;
  // The same for walks down the tree that know the parent's rectangle already, and the
  // element's rectangle in that parent.
  void UpdateLayoutIn(const Rect& parent) const;
  Rect RectIn(const Rect& parent) const;

 private:
  // The anchor reference point in the parent's space for `parentSize`.
  Vec2 AnchorReference(Rect parent) const;
  Rect ParentRectangle() const;
  void PlaceAt(Vec2 anchored) const;
  // Content gives the anchored position; the first wake places the element there.
  void Awake();

  Vec2 _anchorMin{0.5f, 0.5f};
  Vec2 _anchorMax{0.5f, 0.5f};
  Vec2 _pivot{0.5f, 0.5f};
  Vec2 _sizeDelta{100.0f, 100.0f};
  // The anchor reference the transform's position was last placed against.
  mutable Vec2 _anchorReference;
  Vec2 _authoredPosition;  // content's anchored position, until the first wake
  mutable bool _placed = false;
};

}  // namespace engine
