#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/input/raycast_result.h"
#include "engine/math/vec2.h"
#include "engine/reflect/type_builder.h"

namespace engine {

// Turns this frame's touches into pointer events (pointer_event.h), in the event-system phase.
// One event system dispatches at a time: the live one enabled last. Per finger:
//   1. Press: the hit's enter events, then OnPointerDown to the first handler from the hit up;
//      the press target is that object, or without one the first click handler. The dragged
//      object is the first with an IOnDrag handler; it gets OnDragCandidate.
//   2. Moves: enter and exit follow the current hit; OnPointerMove to its first handler; past
//      `dragThreshold` pixels from the press point the drag begins (OnBeginDrag), then OnDrag on
//      every move.
//   3. Release: OnPointerUp to the press target, then OnPointerClick to it when no drag began
//      and the release hit's click handler is that same object, then OnEndDrag when dragging,
//      then exits for everything under the pointer.
// A cancelled touch, a lost focus, a pause or the event system going away ends each pointer the
// same way, without a click.
class EventSystem : public Behaviour {
  ENGINE_COMPONENT(EventSystem, "Engine.EventSystem");

 public:
  static void Describe(TypeBuilder<EventSystem>& b);

  static constexpr float kDefaultDragThreshold = 10.0f;

  EventSystem() = default;
  EventSystem(const EventSystem& other) : Behaviour(other), _dragThreshold(other._dragThreshold) {}
  EventSystem& operator=(const EventSystem&) = delete;
  ~EventSystem() override;

  // The event system that dispatches, or nullptr.
  static EventSystem* current();

  // Pixels of travel from the press point past which a drag begins.
  float dragThreshold() const { return _dragThreshold; }
  void SetDragThreshold(float pixels) { _dragThreshold = pixels; }

  // Everything every live raycaster finds under the screen point, in the event system's order
  // (UI results first); the first is a pointer's current hit.
  static void RaycastAll(Vec2 screenPosition, std::vector<RaycastResult>& results);

 private:
  void OnEnable();
  void OnDisable();

  float _dragThreshold = kDefaultDragThreshold;
};

}  // namespace engine
