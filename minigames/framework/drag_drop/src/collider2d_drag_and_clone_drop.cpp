/*
 * Runs one drag at a time from pick-up to an accepted drop or a cancel. OnBeginDrag stores the
 * local home position, OnEndDrag offers the piece to the targets under the drop point, and
 * DropOnto or Cancel finishes the drag. Both of these ask ShouldCancel whether the piece goes home
 * or stays, and both empty the grip before a tween ends, so the tween callbacks work from their
 * own refs.
 */
#include "minigames/framework/drag_drop/collider2d_drag_and_clone_drop.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "minigames/framework/drag_drop/colliders_under.h"
#include "piece_flights.h"

namespace TuffinWickley::Minigames::Components {

void Collider2D_DragAndCloneDrop::Describe(engine::TypeBuilder<Collider2D_DragAndCloneDrop>& b) {
  b.name(std::string(kEngineTypeName))
      .base<BaseObject>()
      .field("_raycastMask", &Collider2D_DragAndCloneDrop::_raycastMask)
      .field("_offset", &Collider2D_DragAndCloneDrop::_offset)
      .field("_dragCenterDropTest", &Collider2D_DragAndCloneDrop::_dragCenterDropTest);
}

// Only settings are taken over: the copy starts with no subscribers, no owned pointer and no held
// piece.
Collider2D_DragAndCloneDrop::Collider2D_DragAndCloneDrop(const Collider2D_DragAndCloneDrop& other)
    : BaseObject(other),
      _raycastMask(other._raycastMask),
      _offset(other._offset),
      _dragCenterDropTest(other._dragCenterDropTest) {}

void Collider2D_DragAndCloneDrop::OnBeginDrag(const engine::PointerEvent& event) {
  ICollider2D_Drag* drag = _grip.Begin(event, _raycastMask, _offset, StartDrag);
  // Read once StartDrag handlers have run, so a move made by one of them counts as part of the
  // home position.
  if (drag != nullptr) _cancelPosition = detail::ComponentOf(*drag).transform().localPosition();
}

void Collider2D_DragAndCloneDrop::OnDrag(const engine::PointerEvent& event) {
  _grip.Follow(event, Drag);
}

void Collider2D_DragAndCloneDrop::OnEndDrag(const engine::PointerEvent& event) {
  ICollider2D_Drag* drag = _grip.End(event);
  if (drag == nullptr) return;
  // Lifted where nothing can be hit: no drop test at all.
  if (!event.currentHit.hasCamera()) {
    Cancel(*drag, false);
    return;
  }
  const engine::Vec2 point =
      detail::DragGrip::DropPoint(event, *drag, _dragCenterDropTest, _offset);
  // Stays false when no target lies under the point and turns true once one refuses. If the first
  // of two overlapping targets refuses and the second accepts, it is true but goes unused.
  bool wrong = false;
  const bool dropped = _grip.Offer<ICollider2D_Drop>(
      point, _raycastMask, wrong,
      [this](ICollider2D_Drag& piece, ICollider2D_Drop& drop, engine::Collider2D&) {
        if (!DropIsPossible.Ask(piece, drop)) return false;
        DropOnto(piece, drop);
        return true;
      });
  // Also true when the piece was destroyed while a target was being asked; nothing is left to
  // cancel then.
  if (dropped) {
    _grip.Forget();
    return;
  }
  // Held is read again because the last handler to refuse may have destroyed the piece, which
  // leaves drag dangling.
  if (ICollider2D_Drag* refused = _grip.Held()) Cancel(*refused, wrong);
}

void Collider2D_DragAndCloneDrop::OnPointerClick(const engine::PointerEvent& event) {
  _grip.Tap(event, _raycastMask);
}

bool Collider2D_DragAndCloneDrop::AskShouldCancel(ICollider2D_Drag& drag, ICollider2D_Drop* drop) {
  // With no subscriber the piece therefore goes home, after an accepted drop as well as after a
  // failed one.
  bool cancel = true;
  ShouldCancel.Invoke(drag, drop, cancel);
  return cancel;
}

void Collider2D_DragAndCloneDrop::DropOnto(ICollider2D_Drag& drag, ICollider2D_Drop& drop) {
  drag.OnPointerDragBeforeComplete(drop);
  DropBeforeComplete.Invoke(drag, drop);
  const engine::Ref<engine::Collider2D> collider = _grip.dragCollider;
  if (!AskShouldCancel(drag, &drop)) {
    // The dragged object itself stays at the drop point, touchable again.
    drop.OnPointerDrop(drag);
    drag.OnPointerDragComplete(drop);
    DropComplete.Invoke(drag, drop);
    if (collider) collider->SetEnabled(true);
    _grip.Forget();
    return;
  }
  engine::Transform& piece = detail::ComponentOf(drag).transform();
  piece.SetLocalPosition(_cancelPosition);
  // The item jumps home at zero size, then grows to scale one, whatever scale it had before the
  // drag.
  piece.SetLocalScale(engine::Vec3::zero);
  // Manager, item and target can each be destroyed during the 0.5 s bounce, so the callback checks
  // every ref. Without the manager the two contracts still hear of the drop and only DropComplete
  // is skipped.
  const engine::Ref<Collider2D_DragAndCloneDrop> self(this);
  const engine::Ref<engine::Component> dragged(&detail::ComponentOf(drag));
  const engine::Ref<engine::Component> onto(&detail::ComponentOf(drop));
  engine::TweenScale(piece, engine::Vec3::one, kBounceDuration)
      .SetEase(engine::Ease::OutBounce)
      .OnComplete([self, dragged, onto, collider] {
        auto* back = dynamic_cast<ICollider2D_Drag*>(dragged.get());
        auto* target = dynamic_cast<ICollider2D_Drop*>(onto.get());
        if (back != nullptr && target != nullptr) {
          target->OnPointerDrop(*back);
          back->OnPointerDragComplete(*target);
          if (self) self->DropComplete.Invoke(*back, *target);
        }
        // Back in its palette place, the item can be taken again even when the target went.
        if (collider) collider->SetEnabled(true);
      });
  _grip.Forget();
}

// Reached with wrong set only after a target refused; a miss, a lift without a camera and a
// disable all pass false.
void Collider2D_DragAndCloneDrop::Cancel(ICollider2D_Drag& drag, bool wrong) {
  drag.OnPointerDragBeforeCancel(wrong);
  DragBeforeCancel.Invoke(drag, wrong);
  const engine::Ref<engine::Collider2D> collider = _grip.dragCollider;
  if (!AskShouldCancel(drag, nullptr)) {
    // Left where it was released.
    drag.OnPointerDragCancel(wrong);
    DragCancel.Invoke(drag, wrong);
  } else {
    const engine::Ref<Collider2D_DragAndCloneDrop> self(this);
    const engine::Ref<engine::Component> returning(&detail::ComponentOf(drag));
    // The cancel reports wait for the flight to end, whereas a piece left in place gets them at
    // once.
    detail::FlyLocalTo(returning->transform(), _cancelPosition, kReturnDuration,
                       [self, returning, wrong] {
                         auto* back = dynamic_cast<ICollider2D_Drag*>(returning.get());
                         if (back == nullptr) return;
                         back->OnPointerDragCancel(wrong);
                         if (self) self->DragCancel.Invoke(*back, wrong);
                       });
  }
  if (collider) collider->SetEnabled(true);
  _grip.Forget();
}

void Collider2D_DragAndCloneDrop::OnDisable() {
  // Abandon lets the pointer go first, so Busy is already false when the cancel handlers run.
  if (ICollider2D_Drag* drag = _grip.Abandon()) Cancel(*drag, false);
}

}  // namespace TuffinWickley::Minigames::Components
