#pragma once

#include "engine/testing/test_engine.h"
#include "toolkit/coloring/sprites/coloring_shaders.h"

namespace Zarn::Game::Coloring::testing {

// The engine's test fixture with the coloring shader registered.
class ColoringTestEngine : public engine::testing::TestEngine {
 protected:
  void InstallModules(engine::Engine& /*made*/) override {
    Fx::Sprites::Coloring::ColoringShaders::Register();
  }
};

}  // namespace Zarn::Game::Coloring::testing
