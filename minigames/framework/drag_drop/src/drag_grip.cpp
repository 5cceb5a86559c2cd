#include "minigames/framework/drag_drop/drag_grip.h"

#include "engine/core/scene_object.h"
#include "minigames/framework/drag_drop/colliders_under.h"

namespace TuffinWickley::Minigames::Components::detail {

engine::Vec2 FingerOf(const engine::PointerEvent& event) {
  const engine::Vec3 world = event.currentHit.worldPosition;
  return {world.x, world.y};
}

ICollider2D_Drag* DragGrip::Take(const engine::PointerEvent& event, engine::LayerMask mask,
                                 engine::Vec2 offset) {
  pointerId = event.pointerId;
  const engine::Vec2 finger = FingerOf(event);
  ICollider2D_Drag* taken = nullptr;
  ForEachUnder<ICollider2D_Drag>(finger, mask,
                                 [&](ICollider2D_Drag& piece, engine::Collider2D& collider) {
                                   taken = &piece;
                                   drag = engine::Ref<engine::Component>(&ComponentOf(piece));
                                   dragCollider = engine::Ref<engine::Collider2D>(&collider);
                                   return true;
                                 });
  if (taken == nullptr) return nullptr;
  const engine::Vec3 at = ComponentOf(*taken).transform().position();
  dragOffset = offset + (engine::Vec2{at.x, at.y} - finger);
  dragCollider->SetEnabled(false);
  return taken;
}

ICollider2D_Drag* DragGrip::Held() const {
  return dynamic_cast<ICollider2D_Drag*>(drag.get());
}

engine::Transform* DragGrip::HeldTransform() const {
  engine::Component* piece = drag.get();
  return piece != nullptr ? &piece->transform() : nullptr;
}

void DragGrip::MoveTo(engine::Vec2 finger) const {
  if (engine::Transform* piece = HeldTransform()) {
    piece->SetPosition({finger.x + dragOffset.x, finger.y + dragOffset.y, 0.0f});
  }
}

void DragGrip::Forget() {
  drag = {};
  dragCollider = {};
}

}  // namespace TuffinWickley::Minigames::Components::detail
