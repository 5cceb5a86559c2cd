/*
 * Runs the toolkit's install step on top of the test engine's, then checks by lookup what it
 * leaves behind: five type names, one shader and the default time helper.
 */
#include "toolkit/modules/install_modules.h"

#include <gtest/gtest.h>

#include <string_view>

#include "engine/graphics/shader.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "framework/testing/framework_test_engine.h"
#include "toolkit/coloring/sprites/coloring_shaders.h"
#include "toolkit/utils/independent_time.h"

namespace Zarn::Toolkit {
namespace {

// The executable's order: the engine's modules, the framework's, then the toolkit's.
class ToolkitInstallTest : public Zarn::testing::FrameworkTestEngine {
 protected:
  void InstallModules(engine::Engine& made) override {
    FrameworkTestEngine::InstallModules(made);
    // Qualified because the bare name would find this member function first and call itself
    // without end.
    Toolkit::InstallModules(made);
  }
};

TEST_F(ToolkitInstallTest, ContentCanNameTheToolkitsTypesAndShaders) {
  const engine::TypeRegistry& types = engine::ProgramTypes::Registry();
  for (std::string_view name :
       {"Zarn.Audio.ZarnAudioSource", "Zarn.Game.LearnWrite.DragPoint",
        "Zarn.Fx.Sprites.SdfPipeline.ZarnSdfCreationConfig", "Zarn.Game.Movers.LerpMoverService",
        "Zarn.Game.Mechanics.DragDrop"}) {
    // A miss does not stop the loop, and the streamed name tells which type was not found.
    EXPECT_NE(types.Find(name), nullptr) << name;
  }
  EXPECT_NE(engine::Shader::Find(Fx::Sprites::Coloring::ColoringShaders::kPaletteSprite), nullptr);
  // Only the absence of an exception is checked; the returned helper is not looked at.
  EXPECT_NO_THROW(CoreUtils::Sources::Core::IndependentTimeHelper::Default());
}

}  // namespace
}  // namespace Zarn::Toolkit
