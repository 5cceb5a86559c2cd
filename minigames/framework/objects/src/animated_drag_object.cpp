/*
 * Raises a piece's drawing order when a drag begins and lowers it again on cancel or completion.
 * The changes are relative to the group's current order, so begin and end must pair up and the
 * boost must not change in between.
 */
#include "minigames/framework/objects/animated_drag_object.h"

#include <string>

namespace TuffinWickley::Minigames::Components {

void AnimatedDragObject::Describe(engine::TypeBuilder<AnimatedDragObject>& b) {
  b.name(std::string(kEngineTypeName))
      .base<AnimatedCollider2DObject>()
      .field("_dragSortingOrderBoost", &AnimatedDragObject::_dragSortingOrderBoost);
}

AnimatedDragObject::AnimatedDragObject(const AnimatedDragObject& other)
    : AnimatedCollider2DObject(other), _dragSortingOrderBoost(other._dragSortingOrderBoost) {}

void AnimatedDragObject::Initialize(std::span<const std::any> args) {
  AnimatedCollider2DObject::Initialize(args);
  // The sorting group is optional: without one, RaiseOrder does nothing and the piece drags at its
  // usual order.
  _sortingGroup = engine::Ref<engine::SortingGroup>(GetComponent<engine::SortingGroup>());
}

// With an order of 5 and a boost of 100, the begin gives 105 and the end, called with -100, gives
// 5 again.
void AnimatedDragObject::RaiseOrder(std::int32_t by) {
  if (engine::SortingGroup* group = _sortingGroup.get()) {
    group->SetSortingOrder(group->sortingOrder() + by);
  }
}

void AnimatedDragObject::OnPointerBeginDrag() { RaiseOrder(_dragSortingOrderBoost); }

void AnimatedDragObject::OnPointerDragBeforeCancel(bool /*wrong*/) {}

void AnimatedDragObject::OnPointerDragCancel(bool /*wrong*/) {
  RaiseOrder(-_dragSortingOrderBoost);
}

void AnimatedDragObject::OnPointerDragBeforeComplete(ICollider2D_Drop& /*drop*/) {}

void AnimatedDragObject::OnPointerDragComplete(ICollider2D_Drop& /*drop*/) {
  RaiseOrder(-_dragSortingOrderBoost);
}

}  // namespace TuffinWickley::Minigames::Components
