#pragma once

namespace engine {
class Engine;
}

namespace Zarn::Storage {

class StorageModule {
 public:
  // Gives the engine the storage's state: the default store, the cipher settings with the key
  // built from them, and the record exception event. Once per engine (Zarn::InstallModules).
  static void Install(engine::Engine& engine);
};

}  // namespace Zarn::Storage
