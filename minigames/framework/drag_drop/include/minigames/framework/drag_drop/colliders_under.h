#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/layer_mask.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vec2.h"
#include "engine/physics2d/collider2d.h"

namespace TuffinWickley::Minigames::Components::detail {

// The live colliders overlapping `point` on `mask`, in the 2D physics' order, as refs: the
// walks below call handlers that may switch or destroy colliders on the way.
std::vector<engine::Ref<engine::Collider2D>> CollidersUnder(engine::Vec2 point,
                                                            engine::LayerMask mask);

// The component behind a contract; every implementer is a component.
template <class Contract>
engine::Component& ComponentOf(Contract& contract) {
  return dynamic_cast<engine::Component&>(contract);
}

// Walks the colliders under `point` whose object carries `Contract`, in the query's order,
// until `visit(contract, collider)` returns true. Returns whether one did.
template <class Contract, class Visit>
bool ForEachUnder(engine::Vec2 point, engine::LayerMask mask, Visit&& visit) {
  for (const engine::Ref<engine::Collider2D>& found : CollidersUnder(point, mask)) {
    engine::Collider2D* collider = found.get();
    if (collider == nullptr) continue;
    Contract* contract = collider->sceneObject().template GetComponent<Contract>();
    if (contract != nullptr && visit(*contract, *collider)) return true;
  }
  return false;
}

// Hands a tap to the first Collider2D_Button under `point`; false when there is none.
bool ForwardClick(engine::Vec2 point, engine::LayerMask mask);

}  // namespace TuffinWickley::Minigames::Components::detail
