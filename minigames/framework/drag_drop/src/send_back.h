#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vec3.h"
#include "minigames/framework/drag_drop/colliders_under.h"
#include "minigames/framework/drag_drop/drag_grip.h"
#include "minigames/framework/objects/collider2d_contracts.h"
#include "piece_flights.h"

namespace TuffinWickley::Minigames::Components::detail {

// The cancel of the managers that re-parent: the before-cancel reports at once, the flight
// home (to the parent recorded at the start when `home` is given and still there, else to the
// recorded world position), and the cancel reports at its end. The piece's collider goes back
// on and the manager forgets the piece at once.
template <class Manager>
void SendBack(Manager& manager, DragGrip& grip, ICollider2D_Drag& drag, bool wrong,
              const engine::Transform* home, engine::Vec3 position) {
  drag.OnPointerDragBeforeCancel(wrong);
  manager.DragBeforeCancel.Invoke(drag, wrong);
  engine::Component& component = ComponentOf(drag);
  const engine::Vec3 place = home != nullptr ? home->position() : position;
  const engine::Ref<Manager> self(&manager);
  const engine::Ref<engine::Component> returning(&component);
  FlyTo(component.transform(), place, Manager::kReturnDuration, [self, returning, wrong] {
    auto* back = dynamic_cast<ICollider2D_Drag*>(returning.get());
    if (back == nullptr) return;
    back->OnPointerDragCancel(wrong);
    if (self) self->DragCancel.Invoke(*back, wrong);
  });
  if (engine::Collider2D* collider = grip.dragCollider.get()) collider->SetEnabled(true);
  grip.Forget();
}

}  // namespace TuffinWickley::Minigames::Components::detail
