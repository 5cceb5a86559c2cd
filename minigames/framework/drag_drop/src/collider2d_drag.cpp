/*
 * Forwards pointer events to the shared grip, which picks the piece, moves it and tracks the
 * owning finger. A finger lifting and the component going off both end in Finish, so EndDrag is
 * raised the same way for each.
 */
#include "minigames/framework/drag_drop/collider2d_drag.h"

#include <string>

#include "minigames/framework/drag_drop/colliders_under.h"

namespace TuffinWickley::Minigames::Components {

void Collider2D_Drag::Describe(engine::TypeBuilder<Collider2D_Drag>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_raycastMask", &Collider2D_Drag::_raycastMask)
      .field("_offset", &Collider2D_Drag::_offset);
}

Collider2D_Drag::Collider2D_Drag(const Collider2D_Drag& other)
    : engine::Behaviour(other), _raycastMask(other._raycastMask), _offset(other._offset) {}

void Collider2D_Drag::OnBeginDrag(const engine::PointerEvent& event) {
  _grip.Begin(event, _raycastMask, _offset, StartDrag);
}

void Collider2D_Drag::OnDrag(const engine::PointerEvent& event) { _grip.Follow(event, Drag); }

void Collider2D_Drag::OnEndDrag(const engine::PointerEvent& event) {
  if (_grip.IsOwner(event)) Finish();
}

void Collider2D_Drag::Finish() {
  _grip.Release();
  // Both the collider and the piece are read before Forget clears them. The pointer is already
  // released, so IsDragging is false while EndDrag handlers run, and the collider is tested
  // afterwards because a handler may destroy it.
  const engine::Ref<engine::Collider2D> collider = _grip.dragCollider;
  ICollider2D_Drag* drag = _grip.Held();
  _grip.Forget();
  if (drag == nullptr) return;
  EndDrag.Invoke(*drag);
  if (collider) collider->SetEnabled(true);
}

void Collider2D_Drag::OnPointerClick(const engine::PointerEvent& event) {
  _grip.Tap(event, _raycastMask);
}

void Collider2D_Drag::OnDisable() {
  if (IsDragging()) Finish();
}

}  // namespace TuffinWickley::Minigames::Components
