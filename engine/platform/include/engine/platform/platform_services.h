#pragma once

namespace engine {

class Engine;

// The platform's services in one engine: data folders, preferences, device and application facts,
// the Android bridge, and web requests and mail. Their state lives in the
// engine, so a new engine starts from a fresh process's state.
class PlatformServices {
 public:
  // Gives the engine its platform state and joins its loop: Pump runs in every frame's
  // platform-pump phase, and at shutdown the running requests and mail sends are dropped
  // unfinished. Once per engine (engine::InstallModules does it). The process then ignores
  // SIGXFSZ, so that a write past a file-size limit fails (EFBIG) rather than ending the program.
  static void Install(Engine& engine);

  // The frame's platform pump: advances web requests and mail sends; finished ones complete
  // here, on the main thread.
  static void Pump();
};

}  // namespace engine
