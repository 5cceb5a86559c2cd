#pragma once

#include "engine/core/component_type.h"
#include "engine/core/event/event.h"
#include "engine/core/layer_mask.h"
#include "engine/input/pointer_event.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/physics2d/collider2d.h"
#include "engine/reflect/type_builder.h"
#include "minigames/framework/drag_drop/drag_grip.h"
#include "minigames/framework/drag_drop/drop_check.h"
#include "minigames/framework/objects/base_object.h"
#include "minigames/framework/objects/collider2d_contracts.h"

namespace TuffinWickley::Minigames::Components {

// The drop that ShouldCancel is asked about (none when the drag failed), and the answer its
// handlers may change in place: true sends the dragged object back to where it was picked up,
// false leaves it where it was released.
using ShouldCancelDelegate = engine::Event<ICollider2D_Drag&, ICollider2D_Drop*, bool&>;

// Drag and drop for palettes whose items are copied onto the picture. An accepted item pops
// back into its palette place (shrunk to nothing, bouncing back to full size in 0.5 s) while
// the scenario makes a copy at the drop point, unless a ShouldCancel handler keeps the dragged
// object where it was dropped. A clone target's collider never goes off: it takes any number of
// drops. Pointer ownership, the piece search, the grab offset and the click forwarding are those
// of Collider2D_DragAndDrop; the way home is always the object's local position.
class Collider2D_DragAndCloneDrop : public BaseObject,
                                    public engine::IOnBeginDrag,
                                    public engine::IOnDrag,
                                    public engine::IOnEndDrag,
                                    public engine::IOnPointerClick {
  ENGINE_COMPONENT(Collider2D_DragAndCloneDrop,
                   "TuffinWickley.Minigames.Components.Collider2D_DragAndCloneDrop");

 public:
  static constexpr double kBounceDuration = 0.5;
  static constexpr double kReturnDuration = 0.3;

  static void Describe(engine::TypeBuilder<Collider2D_DragAndCloneDrop>& b);

  Collider2D_DragAndCloneDrop() = default;
  Collider2D_DragAndCloneDrop(const Collider2D_DragAndCloneDrop& other);

  engine::LayerMask RaycastMask() const { return _raycastMask; }
  void SetRaycastMask(engine::LayerMask mask) { _raycastMask = mask; }
  engine::Vec2 Offset() const { return _offset; }
  void SetOffset(engine::Vec2 offset) { _offset = offset; }
  bool DragCenterDropTest() const { return _dragCenterDropTest; }
  void SetDragCenterDropTest(bool center) { _dragCenterDropTest = center; }
  // A pointer owns a drag (palette tabs stay put meanwhile).
  bool Busy() const { return _grip.Owned(); }

  void OnBeginDrag(const engine::PointerEvent& event) override;
  void OnDrag(const engine::PointerEvent& event) override;
  void OnEndDrag(const engine::PointerEvent& event) override;
  void OnPointerClick(const engine::PointerEvent& event) override;

  engine::Event<ICollider2D_Drag&> StartDrag;
  engine::Event<ICollider2D_Drag&> Drag;
  DropCheck<ICollider2D_Drag&, ICollider2D_Drop&> DropIsPossible;
  ShouldCancelDelegate ShouldCancel;
  engine::Event<ICollider2D_Drag&, ICollider2D_Drop&> DropBeforeComplete;
  engine::Event<ICollider2D_Drag&, ICollider2D_Drop&> DropComplete;
  engine::Event<ICollider2D_Drag&, bool> DragBeforeCancel;
  engine::Event<ICollider2D_Drag&, bool> DragCancel;

 protected:
  // Switched off or deactivated while a finger owns it: the finger is let go and the held
  // object cancelled.
  void OnDisable();

 private:
  void DropOnto(ICollider2D_Drag& drag, ICollider2D_Drop& drop);
  void Cancel(ICollider2D_Drag& drag, bool wrong);
  // ShouldCancel's answer, starting from true.
  bool AskShouldCancel(ICollider2D_Drag& drag, ICollider2D_Drop* drop);

  engine::LayerMask _raycastMask;
  engine::Vec2 _offset;
  bool _dragCenterDropTest = false;
  detail::DragGrip _grip;
  engine::Vec3 _cancelPosition;
};

}  // namespace TuffinWickley::Minigames::Components
