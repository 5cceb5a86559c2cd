#pragma once

namespace engine {
class Engine;
}

namespace Zarn::Users::Storage::Old {

class LegacyStorageModule {
 public:
  // Gives the engine the legacy layout's state: its default store and its record exception
  // event. Once per engine (Zarn::InstallModules).
  static void Install(engine::Engine& engine);
};

}  // namespace Zarn::Users::Storage::Old
