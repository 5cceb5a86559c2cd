#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_builder.h"
#include "shell/scenes/loading_controller_base.h"

namespace TuffinWickley::Shell::testing {

// Holds the loading screen up from the moment its object wakes until Release, as a minigame
// that is not ready yet does. Registered by the shell's test fixture; only scenes the tests write
// use it, never the game's content.
class LoadingScreenHold final : public engine::Behaviour {
  ENGINE_COMPONENT(LoadingScreenHold, "TuffinWickley.Shell.Testing.LoadingScreenHold");

 public:
  static void Describe(engine::TypeBuilder<LoadingScreenHold>& b) {
    b.name(std::string(kEngineTypeName)).inject("Inject", &LoadingScreenHold::Inject);
  }

  void Inject(Controllers::LoadingControllerBase& loadingController) {
    _loadingController = engine::Ref<Controllers::LoadingControllerBase>(&loadingController);
  }
  void Release() {
    if (Controllers::LoadingControllerBase* loading = _loadingController.get()) {
      loading->SetLoadingScreenCanBeHided(true);
    }
  }

 private:
  void Awake() {
    if (Controllers::LoadingControllerBase* loading = _loadingController.get()) {
      loading->SetLoadingScreenCanBeHided(false);
    }
  }

  engine::Ref<Controllers::LoadingControllerBase> _loadingController;
};

}  // namespace TuffinWickley::Shell::testing
