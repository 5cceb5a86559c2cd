#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/event/event.h"
#include "engine/core/layer_mask.h"
#include "engine/input/pointer_event.h"
#include "engine/math/vec2.h"
#include "engine/reflect/type_builder.h"
#include "minigames/framework/drag_drop/drag_grip.h"
#include "minigames/framework/objects/collider2d_contracts.h"

namespace TuffinWickley::Minigames::Components {

// Dragging without targets: the piece stays where the finger lifts and is grabbable again at
// once. Nothing but EndDrag reports the end: no completion or cancel of the piece's contract,
// so a drag object moved with it keeps its raised sorting order.
class Collider2D_Drag : public engine::Behaviour,
                        public engine::IOnBeginDrag,
                        public engine::IOnDrag,
                        public engine::IOnEndDrag,
                        public engine::IOnPointerClick {
  ENGINE_COMPONENT(Collider2D_Drag, "TuffinWickley.Minigames.Components.Collider2D_Drag");

 public:
  static void Describe(engine::TypeBuilder<Collider2D_Drag>& b);

  Collider2D_Drag() = default;
  Collider2D_Drag(const Collider2D_Drag& other);

  engine::LayerMask RaycastMask() const { return _raycastMask; }
  void SetRaycastMask(engine::LayerMask mask) { _raycastMask = mask; }
  engine::Vec2 Offset() const { return _offset; }
  void SetOffset(engine::Vec2 offset) { _offset = offset; }
  bool IsDragging() const { return _grip.Owned(); }

  void OnBeginDrag(const engine::PointerEvent& event) override;
  void OnDrag(const engine::PointerEvent& event) override;
  void OnEndDrag(const engine::PointerEvent& event) override;
  void OnPointerClick(const engine::PointerEvent& event) override;

  engine::Event<ICollider2D_Drag&> StartDrag;
  engine::Event<ICollider2D_Drag&> Drag;
  engine::Event<ICollider2D_Drag&> EndDrag;

 protected:
  // Switched off or deactivated while a finger owns it: the drag ends there.
  void OnDisable();

 private:
  void Finish();

  engine::LayerMask _raycastMask;
  engine::Vec2 _offset;
  detail::DragGrip _grip;
};

}  // namespace TuffinWickley::Minigames::Components
