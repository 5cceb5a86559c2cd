#pragma once

#include <string_view>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/loop/engine.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "framework/testing/framework_test_engine.h"
#include "shell/modules/install_modules.h"
#include "shell/testing/loading_screen_hold.h"
#include "toolkit/modules/install_modules.h"

namespace TuffinWickley::Shell::testing {

// The framework's test fixture with the toolkit's and the shell's modules installed too, in the
// executable's order, and the shell's test components registered.
class ShellTestEngine : public Zarn::testing::FrameworkTestEngine {
 protected:
  void InstallModules(engine::Engine& made) override {
    FrameworkTestEngine::InstallModules(made);
    Zarn::Toolkit::InstallModules(made);
    Shell::InstallModules(made);
    engine::ProgramTypes::Registry().Register<LoadingScreenHold>();
  }

  // The first object of that name in any scene, the persistent one included, inactive ones too.
  static engine::SceneObject* FindObject(std::string_view name) {
    engine::SceneObject* found = nullptr;
    engine::World::VisitObjects(true, [&](engine::SceneObject& object) {
      if (object.name() == name) found = &object;
      return found == nullptr;
    });
    return found;
  }
};

}  // namespace TuffinWickley::Shell::testing
