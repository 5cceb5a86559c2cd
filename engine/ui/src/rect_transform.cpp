/*
 * Places a rectangle relative to its parent's rectangle through anchors, pivot, size delta and an
 * anchored position. The transform's local position holds the result, _anchorReference remembers
 * the anchor point it was computed from, and the anchored position is their difference. Reading
 * the anchored position first calls UpdateLayout, to follow a parent that changed size. Setters of
 * a layout field read that position, change the field and go through PlaceAt. Rectangles are
 * computed on demand by walking up the parents.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "ui_state.h"

namespace engine {

void RectTransform::Describe(TypeBuilder<RectTransform>& b) {
  b.name("Engine.UI.RectTransform")
      .field("anchorMin", &RectTransform::_anchorMin)
      .field("anchorMax", &RectTransform::_anchorMax)
      .field("pivot", &RectTransform::_pivot)
      .field("sizeDelta", &RectTransform::_sizeDelta)
      .field("anchoredPosition", &RectTransform::_authoredPosition);
}

RectTransform::~RectTransform() {
  if (detail::UiState* state = detail::FindUi()) ++state->layoutVersion;
}

void RectTransform::Awake() {
  // Skipped when the rect was already placed, so a position set before Awake isn't overwritten by
  // the authored one.
  if (!_placed) PlaceAt(_authoredPosition);
}

RectTransform* RectTransform::parentRect() const {
  const Transform* parent = transform().parent();
  return parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRectangle() const {
  const RectTransform* parent = parentRect();
  return parent != nullptr ? parent->rect() : Rect();
}

Vec2 RectTransform::AnchorReference(Rect parent) const {
  // The pivot picks a point between the anchors: anchors 0 and 1 with pivot 0.5 give 0.5, the
  // middle of the parent.
  const Vec2 anchor = _anchorMin + Vec2::Scale(_anchorMax - _anchorMin, _pivot);
  return parent.position() + Vec2::Scale(parent.size(), anchor);
}

Rect RectTransform::rect() const { return RectIn(ParentRectangle()); }

Rect RectTransform::RectIn(const Rect& parent) const {
  // Parent width 200, anchors 0 to 1, size delta -20 and pivot 0.5 give width 180 starting at -90,
  // as the pivot is the local origin.
  const Vec2 size = Vec2::Scale(parent.size(), _anchorMax - _anchorMin) + _sizeDelta;
  return Rect(-Vec2::Scale(size, _pivot), size);
}

void RectTransform::UpdateLayout() const { UpdateLayoutIn(ParentRectangle()); }

void RectTransform::UpdateLayoutIn(const Rect& parent) const {
  const Vec2 reference = AnchorReference(parent);
  if (reference.x == _anchorReference.x && reference.y == _anchorReference.y) return;
  Transform& own = transform();
  const Vec3 local = own.localPosition();
  // Shifts by the reference's change instead of setting a position, so direct moves of the
  // transform survive: reference 100 to 150 takes local x 120 to 170, still anchored at 20.
  own.SetLocalPosition({local.x + reference.x - _anchorReference.x,
                        local.y + reference.y - _anchorReference.y, local.z});
  _anchorReference = reference;
  _placed = true;
}

Vec2 RectTransform::anchoredPosition() const {
  UpdateLayout();
  const Vec3 local = transform().localPosition();
  return Vec2(local.x, local.y) - _anchorReference;
}

Vec3 RectTransform::anchoredPosition3D() const {
  const Vec2 anchored = anchoredPosition();
  return {anchored.x, anchored.y, transform().localPosition().z};
}

void RectTransform::PlaceAt(Vec2 anchored) const {
  if (detail::UiState* state = detail::FindUi()) ++state->layoutVersion;
  _anchorReference = AnchorReference(ParentRectangle());
  _placed = true;
  Transform& own = transform();
  const Vec3 local = own.localPosition();
  const Vec3 placed{_anchorReference.x + anchored.x, _anchorReference.y + anchored.y, local.z};
  // A real change only: a pose change marks everything below for new world matrices.
  if (placed.x != local.x || placed.y != local.y) own.SetLocalPosition(placed);
}

void RectTransform::SetAnchoredPosition(Vec2 position) { PlaceAt(position); }

void RectTransform::SetAnchorMin(Vec2 anchor) {
  const Vec2 anchored = anchoredPosition();
  _anchorMin = anchor;
  PlaceAt(anchored);
}

void RectTransform::SetAnchorMax(Vec2 anchor) {
  const Vec2 anchored = anchoredPosition();
  _anchorMax = anchor;
  PlaceAt(anchored);
}

void RectTransform::SetPivot(Vec2 pivot) {
  const Vec2 anchored = anchoredPosition();
  _pivot = pivot;
  PlaceAt(anchored);
}

void RectTransform::SetSizeDelta(Vec2 size) {
  const Vec2 anchored = anchoredPosition();
  _sizeDelta = size;
  PlaceAt(anchored);
}

Vec2 RectTransform::offsetMin() const {
  return anchoredPosition() - Vec2::Scale(_sizeDelta, _pivot);
}

Vec2 RectTransform::offsetMax() const {
  return anchoredPosition() + Vec2::Scale(_sizeDelta, Vec2(1.0f, 1.0f) - _pivot);
}

void RectTransform::SetOffsetMin(Vec2 offset) {
  const Vec2 anchored = anchoredPosition();
  // With size 100, pivot 0.5 and anchored 0, moving the min from -50 to -30 gives change 20, size
  // 80 and anchored 10, so the max stays at 50.
  const Vec2 change = offset - (anchored - Vec2::Scale(_sizeDelta, _pivot));
  _sizeDelta = _sizeDelta - change;
  PlaceAt(anchored + Vec2::Scale(change, Vec2(1.0f, 1.0f) - _pivot));
}

void RectTransform::SetOffsetMax(Vec2 offset) {
  const Vec2 anchored = anchoredPosition();
  const Vec2 change = offset - (anchored + Vec2::Scale(_sizeDelta, Vec2(1.0f, 1.0f) - _pivot));
  _sizeDelta = _sizeDelta + change;
  PlaceAt(anchored + Vec2::Scale(change, _pivot));
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  const int i = axis == RectAxis::Horizontal ? 0 : 1;
  const Rect parent = ParentRectangle();
  Vec2 delta = _sizeDelta;
  // The stretch already supplied by the anchors is taken off: size 150 in a parent of 200 with
  // anchors 0.25 to 0.75 gives delta 50.
  delta[i] = size - parent.size()[i] * (_anchorMax[i] - _anchorMin[i]);
  SetSizeDelta(delta);
}

void RectTransform::GetLocalCorners(std::array<Vec3, 4>& corners) const {
  const Rect r = rect();
  corners[0] = {r.xMin(), r.yMin(), 0.0f};
  corners[1] = {r.xMin(), r.yMax(), 0.0f};
  corners[2] = {r.xMax(), r.yMax(), 0.0f};
  corners[3] = {r.xMax(), r.yMin(), 0.0f};
}

void RectTransform::GetWorldCorners(std::array<Vec3, 4>& corners) const {
  // Must precede the matrix read, or the corners would use a pose from before the parent's last
  // resize.
  UpdateLayout();
  GetLocalCorners(corners);
  const Matrix4x4& toWorld = transform().localToWorldMatrix();
  for (Vec3& corner : corners) corner = toWorld.MultiplyPoint3x4(corner);
}

bool RectTransform::ContainsWorldPoint(Vec3 world) const {
  UpdateLayout();
  const Vec3 local = transform().InverseTransformPoint(world);
  const Rect r = rect();
  // Edges count as inside, and depth is ignored.
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace engine
