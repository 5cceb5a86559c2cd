#pragma once

namespace engine {
class Engine;
}  // namespace engine

namespace TuffinWickley::Debugging {

class DebuggingModule {
 public:
  // Gives the engine the place of the debugging configuration in use, empty until the
  // debugging controller initializes. Once per engine (the shell's InstallModules).
  static void Install(engine::Engine& engine);
};

}  // namespace TuffinWickley::Debugging
