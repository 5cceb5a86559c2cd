#pragma once

namespace engine {

class Engine;

// The platform's per-frame work and its test reset.
class PlatformServices {
 public:
  // Joins the engine's loop: Pump runs in every frame's platform-pump phase, and at shutdown the
  // running requests and mail sends are dropped unfinished.
  static void Install(Engine& engine);

  // The frame's platform pump: advances web requests and mail sends; finished ones complete
  // here, on the main thread.
  static void Pump();

  // Back to a fresh process: drops running requests and sends unfinished, and resets the data
  // root, preferences (unsaved), device facts, app facts, the Android bridge and the SDKs.
  static void ResetForTests();
};

}  // namespace engine
