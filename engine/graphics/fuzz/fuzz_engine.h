#pragma once

// The decode fuzz targets make textures, which are engine objects: one quiet engine for the run.

#include "engine/log/log.h"
#include "engine/loop/engine.h"

namespace engine::fuzz {

inline void EnsureEngine() {
  static Engine* const kEngine = [] {
    Log::SetStderrEnabled(false);
    return new Engine();  // lives for the whole fuzzing process
  }();
  (void)kEngine;
}

}  // namespace engine::fuzz
