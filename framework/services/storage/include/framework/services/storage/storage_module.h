#pragma once

namespace engine {
class Engine;
}

namespace Zarn::Storage {

class StorageModule {
 public:
  // Gives the engine the storage's state: the default store, the cipher settings with the key
  // built from them, and the record exception event; and tells the device how to find which of
  // two different kept identifiers the saves were enciphered with. Once per engine, after the
  // platform services (Zarn::InstallModules).
  static void Install(engine::Engine& engine);
};

}  // namespace Zarn::Storage
