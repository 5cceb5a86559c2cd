#pragma once

#include <span>

#include "engine/input/key_code.h"
#include "engine/input/touch.h"
#include "engine/math/vec2.h"

namespace engine {

class Engine;
class TypeRegistry;

// Touches and keys, as this frame has them. The platform, a test or a driver injects changes;
// each frame's input phase turns what was injected since into the frame's touches and key
// states, which stay the same for the rest of the frame. Main thread only.
class Input {
 public:
  // Installs input and the event system's dispatch into a new engine (engine::InstallModules
  // does it). Losing the application focus or pausing cancels every touch and pointer.
  static void Install(Engine& engine);

  // A finger goes down (Began), moves (Moved), lifts (Ended) or is taken away (Canceled) at a
  // screen point. A finger takes one change per frame; later ones wait for the next frames, and
  // moves in a row become one. Changes for a finger that is not down are ignored (logged, unless
  // the finger was cancelled by a focus loss or pause).
  static void InjectTouch(int fingerId, TouchPhase phase, Vec2 screenPosition);
  // The fingers down in this frame, or lifted in it, in the order they went down.
  static std::span<const Touch> Touches();
  static int touchCount() { return static_cast<int>(Touches().size()); }
  // std::out_of_range past touchCount().
  static const Touch& GetTouch(int index);
  // When off, only the first finger down is reported: others are ignored until they lift.
  static bool multiTouch();
  static void SetMultiTouch(bool enabled);

  static void InjectKey(KeyCode key, bool down);
  // Held in this frame.
  static bool GetKey(KeyCode key);
  // Went down or up in this frame.
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
};

// Registers the event system and the collider raycaster, so content can place them.
void RegisterEngineInputTypes(TypeRegistry& registry);

}  // namespace engine
