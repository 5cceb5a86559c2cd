#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/component.h"
#include "engine/core/event/event.h"
#include "engine/core/layer_mask.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/input/pointer_event.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/physics2d/collider2d.h"
#include "minigames/framework/drag_drop/colliders_under.h"
#include "minigames/framework/objects/collider2d_contracts.h"

namespace TuffinWickley::Minigames::Components::detail {

// The pointer id that means no pointer is owned.
inline constexpr std::int32_t kNoPointer = std::numeric_limits<std::int32_t>::max();

// What every drag manager keeps of one drag: the finger that owns it, one at a time, and the
// piece it holds (weakly: a piece destroyed while held reads as none).
class DragGrip {
 public:
  bool Owned() const { return pointerId != kNoPointer; }
  bool IsOwner(const engine::PointerEvent& event) const {
    return Owned() && event.pointerId == pointerId;
  }

  // Takes the pointer and the first piece under the finger, in the query's order: the grab
  // offset is recorded and the piece's collider switched off, so that the drop query does not
  // find the piece itself. Returns the piece, or nullptr when none lies there (the pointer
  // stays owned).
  ICollider2D_Drag* Take(const engine::PointerEvent& event, engine::LayerMask mask,
                         engine::Vec2 offset);
  // The begin of a drag: ignored while a finger owns one; else Take, and a piece found hears
  // OnPointerBeginDrag and is announced by `startDrag`. Returns the piece.
  ICollider2D_Drag* Begin(const engine::PointerEvent& event, engine::LayerMask mask,
                          engine::Vec2 offset, const engine::Event<ICollider2D_Drag&>& startDrag);
  // A move of the owning finger: announced by `drag`, then the piece follows the finger.
  void Follow(const engine::PointerEvent& event, const engine::Event<ICollider2D_Drag&>& drag);
  // The end of the owning finger's drag lets the pointer go first; returns the held piece, or
  // nullptr (other fingers, or nothing held, which is then forgotten).
  ICollider2D_Drag* End(const engine::PointerEvent& event);
  // The manager went off while owned: the pointer is let go; returns the piece to cancel, or
  // nullptr.
  ICollider2D_Drag* Abandon();
  // A tap that did not become a drag goes to the first Collider2D_Button under the finger,
  // unless a finger owns a drag.
  void Tap(const engine::PointerEvent& event, engine::LayerMask mask) const;
  // Where a drop is tested: the finger, or the piece with `atPiece`, plus `offset`.
  static engine::Vec2 DropPoint(const engine::PointerEvent& event, ICollider2D_Drag& piece,
                                bool atPiece, engine::Vec2 offset);
  // Offers the held piece to the targets under `point` in the query's order until
  // `accept(piece, target, targetCollider)` takes it; a target that does not notes `wrong`. Whether
  // one took it.
  template <class Target, class Accept>
  bool Offer(engine::Vec2 point, engine::LayerMask mask, bool& wrong, Accept accept) const;
  ICollider2D_Drag* Held() const;
  engine::Transform* HeldTransform() const;
  // The finger plus the grab offset, at z = 0.
  void MoveTo(engine::Vec2 finger) const;
  void Release() { pointerId = kNoPointer; }
  // Forgets the piece and its collider.
  void Forget();

  std::int32_t pointerId = kNoPointer;
  engine::Vec2 dragOffset;
  engine::Ref<engine::Component> drag;
  engine::Ref<engine::Collider2D> dragCollider;
};

// The finger position: the world position of the current hit, x and y.
engine::Vec2 FingerOf(const engine::PointerEvent& event);

template <class Target, class Accept>
bool DragGrip::Offer(engine::Vec2 point, engine::LayerMask mask, bool& wrong, Accept accept) const {
  const engine::Ref<engine::Component> held = drag;
  return ForEachUnder<Target>(point, mask, [&](Target& target, engine::Collider2D& collider) {
    auto* piece = dynamic_cast<ICollider2D_Drag*>(held.get());
    if (piece == nullptr) return true;  // the piece went while a handler was asked
    if (accept(*piece, target, collider)) return true;
    wrong = true;
    return false;
  });
}

}  // namespace TuffinWickley::Minigames::Components::detail
