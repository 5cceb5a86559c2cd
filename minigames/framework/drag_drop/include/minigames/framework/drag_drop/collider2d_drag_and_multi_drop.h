#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/event/event.h"
#include "engine/core/layer_mask.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/input/pointer_event.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/physics2d/collider2d.h"
#include "engine/reflect/type_builder.h"
#include "minigames/framework/drag_drop/drag_grip.h"
#include "minigames/framework/drag_drop/drop_check.h"
#include "minigames/framework/drag_drop/multi_drop_contracts.h"

namespace TuffinWickley::Minigames::Components {

// Drag and drop onto targets that hold several pieces in separate slots: the target names the
// slot for each drop (ICollider2D_MultiDrop::GetTransform), and a target without a free slot
// there refuses. The target's collider stays on, as it has more slots. Otherwise as
// Collider2D_DragAndDrop, whose settings it shares.
class Collider2D_DragAndMultiDrop : public engine::Behaviour,
                                    public engine::IOnBeginDrag,
                                    public engine::IOnDrag,
                                    public engine::IOnEndDrag,
                                    public engine::IOnPointerClick {
  ENGINE_COMPONENT(Collider2D_DragAndMultiDrop,
                   "TuffinWickley.Minigames.Components.Collider2D_DragAndMultiDrop");

 public:
  static constexpr double kSnapDuration = 0.1;
  static constexpr double kReturnDuration = 0.3;

  static void Describe(engine::TypeBuilder<Collider2D_DragAndMultiDrop>& b);

  Collider2D_DragAndMultiDrop() = default;
  Collider2D_DragAndMultiDrop(const Collider2D_DragAndMultiDrop& other);

  engine::LayerMask RaycastMask() const { return _raycastMask; }
  void SetRaycastMask(engine::LayerMask mask) { _raycastMask = mask; }
  engine::Vec2 Offset() const { return _offset; }
  void SetOffset(engine::Vec2 offset) { _offset = offset; }
  bool ReParent() const { return _reParent; }
  void SetReParent(bool reParent) { _reParent = reParent; }
  bool DragCenterDropTest() const { return _dragCenterDropTest; }
  void SetDragCenterDropTest(bool center) { _dragCenterDropTest = center; }
  bool NoMoveOnComplete() const { return _noMoveOnComplete; }
  void SetNoMoveOnComplete(bool noMove) { _noMoveOnComplete = noMove; }
  bool IsDragging() const { return _grip.Owned(); }

  void OnBeginDrag(const engine::PointerEvent& event) override;
  void OnDrag(const engine::PointerEvent& event) override;
  void OnEndDrag(const engine::PointerEvent& event) override;
  void OnPointerClick(const engine::PointerEvent& event) override;

  engine::Event<ICollider2D_Drag&> StartDrag;
  engine::Event<ICollider2D_Drag&> Drag;
  DropCheck<ICollider2D_Drag&, ICollider2D_MultiDrop&> DropIsPossible;
  // With the slot the target named.
  engine::Event<ICollider2D_Drag&, ICollider2D_MultiDrop&, engine::Transform&> DropBeforeComplete;
  engine::Event<ICollider2D_Drag&, ICollider2D_MultiDrop&, engine::Transform&> DropComplete;
  engine::Event<ICollider2D_Drag&, bool> DragBeforeCancel;
  engine::Event<ICollider2D_Drag&, bool> DragCancel;

 protected:
  // Switched off or deactivated while a finger owns it: the finger is let go and the held
  // piece sent back.
  void OnDisable();

 private:
  void DropInto(ICollider2D_Drag& drag, ICollider2D_MultiDrop& drop,
                engine::Collider2D& dropCollider, engine::Transform& slot);
  void Cancel(ICollider2D_Drag& drag, bool wrong);

  engine::LayerMask _raycastMask;
  engine::Vec2 _offset;
  bool _reParent = true;
  bool _dragCenterDropTest = false;
  bool _noMoveOnComplete = false;
  detail::DragGrip _grip;
  engine::Ref<engine::Transform> _cancelTransform;
  engine::Vec3 _cancelPosition;
};

}  // namespace TuffinWickley::Minigames::Components
