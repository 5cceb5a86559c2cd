/*
 * Lets one finger at a time pick up a piece by its 2D collider, carry it and drop it on a target
 * that takes a single piece. The pointer callbacks share one DragGrip, which knows the finger and
 * the piece, while the manager remembers where the piece came from. A release goes either through
 * DropOnto, which reports the completion and shuts the target's collider, or through Cancel, which
 * flies the piece home. AutoDrag enters at DropOnto directly, and OnDisable turns a drag in
 * progress into a cancel.
 */
#include "minigames/framework/drag_drop/collider2d_drag_and_drop.h"

#include <stdexcept>
#include <string>

#include "engine/core/scene_object.h"
#include "minigames/framework/drag_drop/colliders_under.h"
#include "piece_flights.h"
#include "send_back.h"

namespace TuffinWickley::Minigames::Components {

void Collider2D_DragAndDrop::Describe(engine::TypeBuilder<Collider2D_DragAndDrop>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_raycastMask", &Collider2D_DragAndDrop::_raycastMask)
      .field("_offset", &Collider2D_DragAndDrop::_offset)
      .field("_reParent", &Collider2D_DragAndDrop::_reParent)
      .field("_dragCenterDropTest", &Collider2D_DragAndDrop::_dragCenterDropTest)
      .field("_noMoveOnComplete", &Collider2D_DragAndDrop::_noMoveOnComplete);
}

// Copies the five settings that Describe lists, so a new setting belongs in both. The grip and the
// recorded home aren't taken over: a copy made during a drag holds nothing.
Collider2D_DragAndDrop::Collider2D_DragAndDrop(const Collider2D_DragAndDrop& other)
    : engine::Behaviour(other),
      _raycastMask(other._raycastMask),
      _offset(other._offset),
      _reParent(other._reParent),
      _dragCenterDropTest(other._dragCenterDropTest),
      _noMoveOnComplete(other._noMoveOnComplete) {}

void Collider2D_DragAndDrop::SetActive(bool act) { sceneObject().SetActive(act); }

void Collider2D_DragAndDrop::OnBeginDrag(const engine::PointerEvent& event) {
  ICollider2D_Drag* drag = _grip.Begin(event, _raycastMask, _offset, StartDrag);
  if (drag == nullptr) return;
  // Both are kept: the position is the way home when the parent is gone by the release.
  engine::Transform& piece = detail::ComponentOf(*drag).transform();
  _cancelTransform = engine::Ref<engine::Transform>(piece.parent());
  _cancelPosition = piece.position();
}

void Collider2D_DragAndDrop::OnDrag(const engine::PointerEvent& event) {
  _grip.Follow(event, Drag);
}

void Collider2D_DragAndDrop::OnEndDrag(const engine::PointerEvent& event) {
  // End gives up the finger but keeps the piece in the grip, so an accepted drop ends in Forget
  // here and a refused one inside SendBack.
  ICollider2D_Drag* drag = _grip.End(event);
  if (drag == nullptr) return;
  const engine::Vec2 point =
      detail::DragGrip::DropPoint(event, *drag, _dragCenterDropTest, _offset);
  bool wrong = false;
  const bool dropped = _grip.Offer<ICollider2D_Drop>(
      point, _raycastMask, wrong,
      [this](ICollider2D_Drag& piece, ICollider2D_Drop& drop, engine::Collider2D& dropCollider) {
        if (!DropIsPossible.Ask(piece, drop)) return false;
        DropOnto(piece, drop, dropCollider);
        return true;
      });
  if (dropped) {
    // Forget leaves the piece's collider off, which keeps an accepted piece from being grabbed
    // again.
    _grip.Forget();
    _cancelTransform = {};
    return;
  }
  // Held is read again because a handler called during Offer may have destroyed the piece; then
  // there is nothing to send back.
  if (ICollider2D_Drag* refused = _grip.Held()) Cancel(*refused, wrong);
}

void Collider2D_DragAndDrop::OnPointerClick(const engine::PointerEvent& event) {
  _grip.Tap(event, _raycastMask);
}

// Completes a drop without asking DropIsPossible. The collider is looked up first, so the
// exception leaves the grip and both objects untouched.
void Collider2D_DragAndDrop::AutoDrag(ICollider2D_Drag& drag, ICollider2D_Drop& drop) {
  engine::Collider2D* dropCollider =
      detail::ComponentOf(drop).sceneObject().GetComponent<engine::Collider2D>();
  if (dropCollider == nullptr) {
    throw std::logic_error("Collider2D_DragAndDrop: the target of AutoDrag has no 2D collider");
  }
  // The piece a finger holds is dropped too: the finger moves nothing more until it lifts.
  if (_grip.Held() == &drag) {
    _grip.Forget();
    _cancelTransform = {};
  }
  DropOnto(drag, drop, *dropCollider);
}

void Collider2D_DragAndDrop::DropOnto(ICollider2D_Drag& drag, ICollider2D_Drop& drop,
                                      engine::Collider2D& dropCollider) {
  engine::Transform& piece = detail::ComponentOf(drag).transform();
  engine::Transform& target = dropCollider.transform();
  if (_noMoveOnComplete) {
    if (_reParent) piece.SetParent(&target, true);
    drag.OnPointerDragBeforeComplete(drop);
    DragBeforeComplete.Invoke(drag, drop);
    drop.OnPointerDrop(drag);
    drag.OnPointerDragComplete(drop);
    DragComplete.Invoke(drag, drop);
  } else {
    drag.OnPointerDragBeforeComplete(drop);
    DragBeforeComplete.Invoke(drag, drop);
    // The flight outlives this call, so it holds Refs: piece, target or manager may be destroyed
    // before the landing, and each is checked there. _reParent is copied because the manager may
    // be gone by then.
    const engine::Ref<Collider2D_DragAndDrop> self(this);
    const engine::Ref<engine::Component> dragged(&detail::ComponentOf(drag));
    const engine::Ref<engine::Component> onto(&detail::ComponentOf(drop));
    const engine::Ref<engine::Transform> into(&target);
    const bool reParent = _reParent;
    detail::FlyTo(piece, target.position(), kSnapDuration, [self, dragged, onto, into, reParent] {
      auto* landed = dynamic_cast<ICollider2D_Drag*>(dragged.get());
      auto* slot = dynamic_cast<ICollider2D_Drop*>(onto.get());
      if (landed == nullptr || slot == nullptr) return;  // the target went on the way
      if (reParent && into) dragged->transform().SetParent(into.get(), true);
      slot->OnPointerDrop(*landed);
      landed->OnPointerDragComplete(*slot);
      if (self) self->DragComplete.Invoke(*landed, *slot);
    });
  }
  // A target takes one piece; the piece stays untouchable until the scenario says otherwise.
  dropCollider.SetEnabled(false);
}

void Collider2D_DragAndDrop::Cancel(ICollider2D_Drag& drag, bool wrong) {
  // A parent destroyed meanwhile reads as null, just as when _reParent is off, and SendBack then
  // uses the recorded position. With the parent at (-4, 0) and the piece picked up at (-3.7, 0.2),
  // a live parent brings it to (-4, 0), otherwise it returns to (-3.7, 0.2).
  detail::SendBack(*this, _grip, drag, wrong, _reParent ? _cancelTransform.get() : nullptr,
                   _cancelPosition);
  _cancelTransform = {};
}

void Collider2D_DragAndDrop::OnDisable() {
  if (ICollider2D_Drag* drag = _grip.Abandon()) Cancel(*drag, false);
}

}  // namespace TuffinWickley::Minigames::Components
