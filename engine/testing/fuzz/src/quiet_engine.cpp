#include "engine/testing/fuzz/quiet_engine.h"

#include "engine/log/log.h"
#include "engine/loop/engine.h"

namespace engine::fuzz {

Engine& MakeQuietEngine(const ModuleInstaller& install) {
  Log::SetStderrEnabled(false);
  auto* made = new Engine();  // deliberately never deleted: it lives as long as the process
  if (install) install(*made);
  return *made;
}

}  // namespace engine::fuzz
