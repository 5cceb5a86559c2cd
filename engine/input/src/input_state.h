#pragma once

// The state of input in one engine: injected changes waiting for the next input phase, the
// fingers down, this frame's touches and keys, and the event system's live raycasters, event
// systems and pointers.

#include <bitset>
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/input/key_code.h"
#include "engine/input/pointer_event.h"
#include "engine/input/touch.h"

namespace engine {
class EventSystem;
class BaseRaycaster;
}  // namespace engine

namespace engine::detail {

struct PointerState {
  PointerEvent event;
  Ref<SceneObject> pressTarget;           // gets the release, and the click
  Ref<SceneObject> dragTarget;            // gets the drag events
  std::vector<Ref<SceneObject>> hovered;  // the current hit and its ancestors, leaf first
  bool eligibleForClick = false;
  bool ended = false;
};

class InputState {
 public:
  static InputState* Find();
  static InputState& Get();

  // Touches and keys (touch_input.cpp).
  void InjectTouch(int fingerId, TouchPhase phase, Vec2 position);
  void InjectKey(KeyCode key, bool down);
  // The input phase: what was injected becomes this frame's touches and keys.
  void BeginFrame();
  const std::vector<Touch>& touches() const { return _frame; }
  bool multiTouch = true;
  bool KeyHeld(KeyCode key) const { return _held[Index(key)]; }
  bool KeyDown(KeyCode key) const { return _down[Index(key)]; }
  bool KeyUp(KeyCode key) const { return _up[Index(key)]; }

  // The event system (pointer_dispatch.cpp).
  void Dispatch();
  void RaycastAll(Vec2 screenPosition, std::vector<RaycastResult>& results) const;
  // Focus loss and pause: every pointer ends without a click, every finger is lifted.
  void CancelEverything();

  std::vector<EventSystem*> systems;       // live, in the order they were enabled
  std::vector<BaseRaycaster*> raycasters;  // live, in the order they were enabled

 private:
  struct Finger {
    int id = 0;
    Vec2 position;
    bool ignored = false;  // multi-touch was off when it went down
    bool lifting = false;  // ended in this frame
  };
  struct Injected {
    int fingerId;
    TouchPhase phase;
    Vec2 position;
  };
  struct InjectedKey {
    KeyCode key;
    bool down;
  };
  static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::kCount);
  static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }

  Finger* FindFinger(int id);
  bool WasCancelled(int id);
  // One injected change: false when it must wait for a later frame.
  bool Apply(const Injected& change, std::vector<Touch>& changes);

  std::shared_ptr<PointerState> FindPointer(int id) const;
  void Process(const Touch& touch, float dragThreshold);
  RaycastResult CurrentHit(Vec2 screenPosition) const;
  void Press(PointerState& pointer);
  void Hover(PointerState& pointer);
  void Drag(PointerState& pointer, float dragThreshold);
  void End(const std::shared_ptr<PointerState>& pointer, bool mayClick);
  void EndAll();

  std::deque<Injected> _pending;
  std::vector<Finger> _fingers;  // down, in the order they went down
  std::vector<int> _cancelled;   // fingers lifted by a focus loss, until the platform lifts them
  std::vector<Touch> _frame;
  std::vector<InjectedKey> _pendingKeys;
  std::bitset<kKeys> _held;
  std::bitset<kKeys> _down;
  std::bitset<kKeys> _up;

  std::vector<std::shared_ptr<PointerState>> _pointers;
  Ref<EventSystem> _dispatcher;  // the event system the pointers belong to
};

}  // namespace engine::detail
