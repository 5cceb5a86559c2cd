#pragma once

#include "engine/testing/test_engine.h"
#include "framework/modules/install_modules.h"

namespace Zarn::testing {

// The engine's test fixture with the framework's modules installed too.
class FrameworkTestEngine : public engine::testing::TestEngine {
 protected:
  void InstallModules(engine::Engine& made) override { Zarn::InstallModules(made); }
};

}  // namespace Zarn::testing
