#pragma once

namespace engine {
class Engine;
}

namespace Zarn::Auth {

class AuthModule {
 public:
  // Gives the engine the sign-in service's state: the facade (made on first use) and the default
  // configuration's loader. Once per engine (Zarn::InstallModules).
  static void Install(engine::Engine& engine);
};

}  // namespace Zarn::Auth
