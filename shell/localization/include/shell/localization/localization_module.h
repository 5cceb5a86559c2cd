#pragma once

namespace engine {
class Engine;
}  // namespace engine

namespace TuffinWickley::Controllers {

class LocalizationModule {
 public:
  // Gives the engine the localization controller's run state (the minigames' language, empty
  // until first asked for). Once per engine (the shell's InstallModules).
  static void Install(engine::Engine& engine);
};

}  // namespace TuffinWickley::Controllers
