#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/component.h"
#include "engine/core/layer_mask.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/input/pointer_event.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/physics2d/collider2d.h"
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

}  // namespace TuffinWickley::Minigames::Components::detail
