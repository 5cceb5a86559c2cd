#pragma once

#include "engine/testing/test_engine.h"
#include "framework/services/core/core_module.h"

namespace Zarn::Core {

// A running engine with an empty world and this library's state for each test.
class SceneTest : public engine::testing::TestEngine {
 protected:
  void InstallModules(engine::Engine& made) override { CoreModule::Install(made); }
};

}  // namespace Zarn::Core
