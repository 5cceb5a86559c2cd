/*
 * Drags a piece onto targets that offer several slots and so stay open for more pieces. On release
 * the targets under the drop point are asked in turn whether the drop is possible and which slot
 * they give for that point; DropInto then completes the drop for that slot, at once or after a
 * short flight. A drop nobody takes, or a manager disabled mid-drag, goes through Cancel to
 * SendBack. The recorded parent and position count from a successful begin until the drop or
 * cancel.
 */
#include "minigames/framework/drag_drop/collider2d_drag_and_multi_drop.h"

#include <string>

#include "engine/core/scene_object.h"
#include "minigames/framework/drag_drop/colliders_under.h"
#include "piece_flights.h"
#include "send_back.h"

namespace TuffinWickley::Minigames::Components {

void Collider2D_DragAndMultiDrop::Describe(engine::TypeBuilder<Collider2D_DragAndMultiDrop>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_raycastMask", &Collider2D_DragAndMultiDrop::_raycastMask)
      .field("_offset", &Collider2D_DragAndMultiDrop::_offset)
      .field("_reParent", &Collider2D_DragAndMultiDrop::_reParent)
      .field("_dragCenterDropTest", &Collider2D_DragAndMultiDrop::_dragCenterDropTest)
      .field("_noMoveOnComplete", &Collider2D_DragAndMultiDrop::_noMoveOnComplete);
}

Collider2D_DragAndMultiDrop::Collider2D_DragAndMultiDrop(const Collider2D_DragAndMultiDrop& other)
    : engine::Behaviour(other),
      _raycastMask(other._raycastMask),
      _offset(other._offset),
      _reParent(other._reParent),
      _dragCenterDropTest(other._dragCenterDropTest),
      _noMoveOnComplete(other._noMoveOnComplete) {}

void Collider2D_DragAndMultiDrop::OnBeginDrag(const engine::PointerEvent& event) {
  ICollider2D_Drag* drag = _grip.Begin(event, _raycastMask, _offset, StartDrag);
  if (drag == nullptr) return;
  engine::Transform& piece = detail::ComponentOf(*drag).transform();
  // Recorded after the grip's begin reports, so a StartDrag handler that moves or re-parents the
  // piece changes what counts as home.
  _cancelTransform = engine::Ref<engine::Transform>(piece.parent());
  _cancelPosition = piece.position();
}

void Collider2D_DragAndMultiDrop::OnDrag(const engine::PointerEvent& event) {
  _grip.Follow(event, Drag);
}

void Collider2D_DragAndMultiDrop::OnEndDrag(const engine::PointerEvent& event) {
  ICollider2D_Drag* drag = _grip.End(event);
  if (drag == nullptr) return;
  const engine::Vec2 point =
      detail::DragGrip::DropPoint(event, *drag, _dragCenterDropTest, _offset);
  bool wrong = false;
  const bool dropped = _grip.Offer<ICollider2D_MultiDrop>(
      point, _raycastMask, wrong,
      [this, point](ICollider2D_Drag& piece, ICollider2D_MultiDrop& drop,
                    engine::Collider2D& dropCollider) {
        // The slot is asked for whatever the answer: targets may note the question.
        const bool possible = DropIsPossible.Ask(piece, drop);
        engine::Transform* slot = drop.GetTransform(point);
        // A target that names no slot refuses just like a handler saying no, and the search goes
        // on to the next target.
        if (!possible || slot == nullptr) return false;
        DropInto(piece, drop, dropCollider, *slot);
        return true;
      });
  if (dropped) {
    _grip.Forget();
    _cancelTransform = {};
    return;
  }
  if (ICollider2D_Drag* refused = _grip.Held()) Cancel(*refused, wrong);
}

void Collider2D_DragAndMultiDrop::OnPointerClick(const engine::PointerEvent& event) {
  _grip.Tap(event, _raycastMask);
}

// The target's collider is left on, since other slots may still be free. The chosen slot goes to
// the manager's events even when the piece doesn't move into it.
void Collider2D_DragAndMultiDrop::DropInto(ICollider2D_Drag& drag, ICollider2D_MultiDrop& drop,
                                           engine::Collider2D& dropCollider,
                                           engine::Transform& slot) {
  engine::Transform& piece = detail::ComponentOf(drag).transform();
  if (_noMoveOnComplete) {
    // Under the target itself, not the slot.
    if (_reParent) piece.SetParent(&dropCollider.transform(), true);
    drag.OnPointerDragBeforeComplete(drop);
    DropBeforeComplete.Invoke(drag, drop, slot);
    drop.OnPointerDrop(drag);
    drag.OnPointerDragComplete(drop);
    DropComplete.Invoke(drag, drop, slot);
    return;
  }
  drag.OnPointerDragBeforeComplete(drop);
  DropBeforeComplete.Invoke(drag, drop, slot);
  const engine::Ref<Collider2D_DragAndMultiDrop> self(this);
  const engine::Ref<engine::Component> dragged(&detail::ComponentOf(drag));
  const engine::Ref<engine::Component> onto(&detail::ComponentOf(drop));
  const engine::Ref<engine::Transform> into(&slot);
  const bool reParent = _reParent;
  detail::FlyTo(piece, slot.position(), kSnapDuration, [self, dragged, onto, into, reParent] {
    auto* landed = dynamic_cast<ICollider2D_Drag*>(dragged.get());
    auto* target = dynamic_cast<ICollider2D_MultiDrop*>(onto.get());
    engine::Transform* place = into.get();
    // The slot counts here as much as the piece and the target: if it is destroyed during the
    // flight, the piece stays where it arrived, with no parent change and no completion reports.
    if (landed == nullptr || target == nullptr || place == nullptr) return;
    if (reParent) dragged->transform().SetParent(place, true);
    target->OnPointerDrop(*landed);
    landed->OnPointerDragComplete(*target);
    if (self) self->DropComplete.Invoke(*landed, *target, *place);
  });
}

void Collider2D_DragAndMultiDrop::Cancel(ICollider2D_Drag& drag, bool wrong) {
  // With _reParent on, the piece flies to the parent's own position, not to its old place beside
  // it; SendBack itself changes no parent.
  detail::SendBack(*this, _grip, drag, wrong, _reParent ? _cancelTransform.get() : nullptr,
                   _cancelPosition);
  _cancelTransform = {};
}

void Collider2D_DragAndMultiDrop::OnDisable() {
  // Abandon frees the finger first and gives null when nothing was held, so disabling an idle
  // manager reports nothing.
  if (ICollider2D_Drag* drag = _grip.Abandon()) Cancel(*drag, false);
}

}  // namespace TuffinWickley::Minigames::Components
