#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/graphics/sorting_group.h"
#include "minigames/framework/objects/animated_collider2d_object.h"
#include "minigames/framework/objects/collider2d_contracts.h"

namespace TuffinWickley::Minigames::Components {

// The default draggable piece: while dragged, and while it flies back or into its slot, its
// sorting group draws it `DragSortingOrderBoost` above its neighbours. The boost is undone by
// the one cancel or completion report that follows each begin of a drag.
class AnimatedDragObject : public AnimatedCollider2DObject, public ICollider2D_Drag {
  ENGINE_COMPONENT(AnimatedDragObject, "TuffinWickley.Minigames.Components.AnimatedDragObject");

 public:
  static void Describe(engine::TypeBuilder<AnimatedDragObject>& b);

  AnimatedDragObject() = default;
  AnimatedDragObject(const AnimatedDragObject& other);

  std::int32_t DragSortingOrderBoost() const { return _dragSortingOrderBoost; }
  void SetDragSortingOrderBoost(std::int32_t boost) { _dragSortingOrderBoost = boost; }

  using AnimatedCollider2DObject::Initialize;
  void Initialize(std::span<const std::any> args) override;

  void OnPointerBeginDrag() override;
  void OnPointerDragBeforeCancel(bool wrong) override;
  void OnPointerDragCancel(bool wrong) override;
  void OnPointerDragBeforeComplete(ICollider2D_Drop& drop) override;
  void OnPointerDragComplete(ICollider2D_Drop& drop) override;

 private:
  void RaiseOrder(std::int32_t by);

  std::int32_t _dragSortingOrderBoost = 100;
  engine::Ref<engine::SortingGroup> _sortingGroup;
};

}  // namespace TuffinWickley::Minigames::Components
