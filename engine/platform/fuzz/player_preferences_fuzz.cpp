// Loads arbitrary stored preference text. Damaged text must load as empty preferences, and what
// loads must save and load again to the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/log/log.h"
#include "engine/platform/player_preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::SetStderrEnabled(false);
    return true;
  }();
  (void)quiet;

  auto store = std::make_unique<engine::MemoryPreferencesStore>(
      std::string(reinterpret_cast<const char*>(data), size));
  engine::MemoryPreferencesStore& memory = *store;
  engine::PlayerPreferences prefs(std::move(store));
  prefs.Save();
  const std::string saved = *memory.text();

  auto again = std::make_unique<engine::MemoryPreferencesStore>(saved);
  engine::MemoryPreferencesStore& againMemory = *again;
  engine::PlayerPreferences reloaded(std::move(again));
  reloaded.Save();
  if (*againMemory.text() != saved) {
    std::abort();
  }
  return 0;
}
