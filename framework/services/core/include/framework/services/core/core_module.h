#pragma once

namespace engine {
class Engine;
}

namespace Zarn::Core {

class CoreModule {
 public:
  // Gives the engine the core services' state: the copies the singleton binders keep. Once per
  // engine (Zarn::InstallModules).
  static void Install(engine::Engine& engine);
};

}  // namespace Zarn::Core
