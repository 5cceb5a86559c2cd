#pragma once

// The engine and the store a fuzz target of stored records runs every input against.

#include "framework/testing/fuzz/shared_memory_storage.h"

namespace engine {
class Engine;
}

namespace Zarn::fuzz {

// Whose default store the in-memory one replaces: the current layout's, or the earlier layout's
// (the road cloud saves and old support dumps restore by).
enum class StoreLayout { Current, Legacy };

// A quiet engine (engine::fuzz::MakeQuietEngine) with the platform and the framework's modules, as
// the stores, the cipher settings and the device live in it; a fixed device identifier, so the
// device key and with it the enciphered seeds stay valid; and `layout`'s default store kept in
// SharedMemoryStorage, so nothing touches the disk. Set-up costs far more than one input, so a
// target makes it once and keeps it in a function-local static:
//   static Zarn::fuzz::MemoryStoreEngine stores(Zarn::fuzz::StoreLayout::Current);
class MemoryStoreEngine {
 public:
  explicit MemoryStoreEngine(StoreLayout layout);

  // Empties the store, so that every input starts from the same one, and gives its records.
  SharedMemoryStorage::Map& EmptiedStore();

 private:
  // Never destroyed (see MakeQuietEngine), and held here so that it stays reachable and the leak
  // checker does not take it for a leak.
  [[maybe_unused]] engine::Engine& _engine;
};

}  // namespace Zarn::fuzz
