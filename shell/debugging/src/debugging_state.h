#pragma once

// The debugging configuration in use, in the engine: made by DebuggingModule::Install.

#include <atomic>
#include <memory>

#include "engine/core/ref.h"
#include "shell/debugging/debugging_config.h"

namespace TuffinWickley::Debugging::detail {

struct DebuggingState {
  engine::Ref<DebuggingConfig> config;
  // The configuration's showLogs (on without one), for lines logged off the main thread, which
  // may not read `config`: set with it, shared with every ThreadLog made from this engine.
  std::shared_ptr<std::atomic<bool>> showLogs = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace TuffinWickley::Debugging::detail
