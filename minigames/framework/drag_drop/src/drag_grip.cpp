/*
 * Keeps one drag's state: the finger that owns it, the piece, its collider and the offset between
 * finger and piece. Begin takes a piece, Follow moves it, and End or Abandon gives the finger up
 * while the piece stays held, so the caller can still drop it or send it back before Forget. Piece
 * and collider are Refs, since handlers called in between may destroy them.
 */
#include "minigames/framework/drag_drop/drag_grip.h"

#include "engine/core/scene_object.h"

namespace TuffinWickley::Minigames::Components::detail {

engine::Vec2 FingerOf(const engine::PointerEvent& event) {
  const engine::Vec3 world = event.currentHit.worldPosition;
  return {world.x, world.y};
}

ICollider2D_Drag* DragGrip::Take(const engine::PointerEvent& event, engine::LayerMask mask,
                                 engine::Vec2 offset) {
  // Set before the search, so a press on empty space owns the pointer too and a second finger
  // can't start a drag.
  pointerId = event.pointerId;
  const engine::Vec2 finger = FingerOf(event);
  ICollider2D_Drag* taken = nullptr;
  ForEachUnder<ICollider2D_Drag>(finger, mask,
                                 [&](ICollider2D_Drag& piece, engine::Collider2D& collider) {
                                   taken = &piece;
                                   drag = engine::Ref<engine::Component>(&ComponentOf(piece));
                                   dragCollider = engine::Ref<engine::Collider2D>(&collider);
                                   return true;
                                 });
  if (taken == nullptr) return nullptr;
  const engine::Vec3 at = ComponentOf(*taken).transform().position();
  // Keeps the piece where it was grabbed: a piece at x -4 pressed at -3.85 with no offset gives
  // -0.15, so a finger at 0 holds it at -0.15.
  dragOffset = offset + (engine::Vec2{at.x, at.y} - finger);
  dragCollider->SetEnabled(false);
  return taken;
}

ICollider2D_Drag* DragGrip::Begin(const engine::PointerEvent& event, engine::LayerMask mask,
                                  engine::Vec2 offset,
                                  const engine::Event<ICollider2D_Drag&>& startDrag) {
  if (Owned()) return nullptr;  // one finger drags at a time
  ICollider2D_Drag* piece = Take(event, mask, offset);
  if (piece == nullptr) return nullptr;
  piece->OnPointerBeginDrag();
  startDrag.Invoke(*piece);
  // Read afresh, as either report may have destroyed the piece.
  return Held();
}

void DragGrip::Follow(const engine::PointerEvent& event,
                      const engine::Event<ICollider2D_Drag&>& dragged) {
  if (!IsOwner(event)) return;
  ICollider2D_Drag* piece = Held();
  if (piece == nullptr) return;
  // Handlers run before the move and so see the previous position; MoveTo looks the piece up again
  // in case one destroyed it.
  dragged.Invoke(*piece);
  MoveTo(FingerOf(event));
}

ICollider2D_Drag* DragGrip::End(const engine::PointerEvent& event) {
  if (!IsOwner(event)) return nullptr;
  return Abandon();
}

ICollider2D_Drag* DragGrip::Abandon() {
  if (!Owned()) return nullptr;
  Release();
  ICollider2D_Drag* piece = Held();
  if (piece == nullptr) Forget();
  return piece;
}

void DragGrip::Tap(const engine::PointerEvent& event, engine::LayerMask mask) const {
  if (!Owned()) ForwardClick(FingerOf(event), mask);
}

engine::Vec2 DragGrip::DropPoint(const engine::PointerEvent& event, ICollider2D_Drag& piece,
                                 bool atPiece, engine::Vec2 offset) {
  engine::Vec2 point = FingerOf(event);
  if (atPiece) {
    const engine::Vec3 at = ComponentOf(piece).transform().position();
    point = {at.x, at.y};
  }
  return point + offset;
}

ICollider2D_Drag* DragGrip::Held() const { return dynamic_cast<ICollider2D_Drag*>(drag.get()); }

engine::Transform* DragGrip::HeldTransform() const {
  engine::Component* piece = drag.get();
  return piece != nullptr ? &piece->transform() : nullptr;
}

void DragGrip::MoveTo(engine::Vec2 finger) const {
  if (engine::Transform* piece = HeldTransform()) {
    piece->SetPosition({finger.x + dragOffset.x, finger.y + dragOffset.y, 0.0f});
  }
}

// Doesn't turn the collider back on; a caller that wants the piece grabbable must do that first,
// while dragCollider still names it.
void DragGrip::Forget() {
  drag = {};
  dragCollider = {};
}

}  // namespace TuffinWickley::Minigames::Components::detail
