#pragma once

#include "engine/core/scene_object.h"
#include "engine/input/pointer_event.h"

namespace engine {

// Hands a pointer event to its handler, as the event system does once a raycast found the object
// under the pointer. The handler is the first object, from the hit object up through its
// ancestors, with a live component (enabled, on an active object) implementing the interface;
// every such component of that object gets the event, in attachment order.
class PointerEvents {
 public:
  // False when no object on the way handles clicks.
  static bool ExecuteClick(SceneObject& hit, const PointerEvent& event);
};

}  // namespace engine
