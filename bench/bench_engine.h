#pragma once

#include "engine/loop/engine.h"
#include "engine/modules/install_modules.h"
#include "framework/modules/install_modules.h"

namespace bench {

// A fresh engine with the engine's and the framework's modules installed, for one benchmark.
class BenchEngine : public engine::Engine {
 public:
  BenchEngine() {
    engine::InstallModules(*this);
    Zarn::InstallModules(*this);
  }
};

}  // namespace bench
