#pragma once

// The debugging configuration in use, in the engine: made by DebuggingModule::Install.

#include "engine/core/ref.h"
#include "shell/debugging/debugging_config.h"

namespace TuffinWickley::Debugging::detail {

struct DebuggingState {
  engine::Ref<DebuggingConfig> config;
};

}  // namespace TuffinWickley::Debugging::detail
