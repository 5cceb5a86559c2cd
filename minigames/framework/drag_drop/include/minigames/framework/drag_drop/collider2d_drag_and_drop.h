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
#include "minigames/framework/objects/collider2d_contracts.h"

namespace TuffinWickley::Minigames::Components {

using CheckDropPossibleDelegate = DropCheck<ICollider2D_Drag&, ICollider2D_Drop&>;

// Lets the child drag pieces onto targets with one finger. It takes the pointer events of the
// play area (a surface collider of its own object, or the pieces' events handed up to it) and
// finds pieces, targets and buttons by asking the 2D physics what lies under the finger on
// `_raycastMask`: the first collider, in the query's order, whose object carries the wanted
// contract wins. An accepted piece snaps onto its target in 0.1 s and the target's collider
// goes off (a target takes one piece); a refused or missed piece flies back in 0.3 s. The
// completion and cancel reports come at the end of those movements, after the manager is idle
// again; a piece destroyed meanwhile gets none.
class Collider2D_DragAndDrop : public engine::Behaviour,
                               public engine::IOnBeginDrag,
                               public engine::IOnDrag,
                               public engine::IOnEndDrag,
                               public engine::IOnPointerClick {
  ENGINE_COMPONENT(Collider2D_DragAndDrop,
                   "TuffinWickley.Minigames.Components.Collider2D_DragAndDrop");

 public:
  static constexpr double kSnapDuration = 0.1;
  static constexpr double kReturnDuration = 0.3;

  static void Describe(engine::TypeBuilder<Collider2D_DragAndDrop>& b);

  Collider2D_DragAndDrop() = default;
  // The settings; no drag and no subscribers.
  Collider2D_DragAndDrop(const Collider2D_DragAndDrop& other);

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
  // A pointer owns the manager, whether or not it holds a piece.
  bool IsDragging() const { return _grip.Owned(); }

  void OnBeginDrag(const engine::PointerEvent& event) override;
  void OnDrag(const engine::PointerEvent& event) override;
  void OnEndDrag(const engine::PointerEvent& event) override;
  void OnPointerClick(const engine::PointerEvent& event) override;

  // Drops `drag` onto `drop` as if the child had: DropIsPossible is not asked and no begin of
  // a drag is reported. The colliders are those on the piece's and the target's objects. When a
  // finger holds that piece, the manager lets go of it; the finger owns the manager until it lifts.
  void AutoDrag(ICollider2D_Drag& drag, ICollider2D_Drop& drop);
  // Activates or deactivates the manager's object.
  void SetActive(bool act);

  engine::Event<ICollider2D_Drag&> StartDrag;
  engine::Event<ICollider2D_Drag&> Drag;
  CheckDropPossibleDelegate DropIsPossible;
  engine::Event<ICollider2D_Drag&, ICollider2D_Drop&> DragBeforeComplete;
  engine::Event<ICollider2D_Drag&, ICollider2D_Drop&> DragComplete;
  engine::Event<ICollider2D_Drag&, bool> DragBeforeCancel;
  engine::Event<ICollider2D_Drag&, bool> DragCancel;

 protected:
  // Switched off or deactivated while a finger owns it, the manager lets the finger go and
  // sends the held piece back, so it follows the next finger once it is on again.
  void OnDisable();

 private:
  void DropOnto(ICollider2D_Drag& drag, ICollider2D_Drop& drop, engine::Collider2D& dropCollider);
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
