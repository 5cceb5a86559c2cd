#pragma once

#include <string>
#include <vector>

#include "engine/assets/asset_reference.h"
#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/button.h"
#include "shell/minigames/minigames_controller_base.h"
#include "shell/scenes/loading_controller_base.h"

namespace TuffinWickley::Controllers {

// The menus' button that starts a block, one block of a list at random, or a section scene. It
// listens to the button on its own object from the moment the object wakes.
class MinigameLauncher final : public engine::Behaviour {
  ENGINE_COMPONENT(MinigameLauncher, "TuffinWickley.Controllers.MinigameLauncher");

 public:
  static void Describe(engine::TypeBuilder<MinigameLauncher>& b);

  MinigameLauncher() = default;
  // A copy has the authored fields; it finds its own button when it wakes.
  MinigameLauncher(const MinigameLauncher& other)
      : engine::Behaviour(other),
        launchGameSection(other.launchGameSection),
        launchRandomMinigame(other.launchRandomMinigame),
        configReference(other.configReference),
        configReferences(other.configReferences),
        sectionSceneReference(other.sectionSceneReference) {}

  void Inject(MinigamesControllerBase& minigamesController,
              LoadingControllerBase& loadingController);

  void Setup(const engine::AssetReference& confRef) { configReference = confRef; }
  void Setup(const std::vector<engine::AssetReference>& confRefs) { configReferences = confRefs; }

  // What a click does: the section scene behind the default screen, or the block launched.
  void OnClick();

 private:
  void Awake();
  void OnDestroy();

  bool launchGameSection = false;
  bool launchRandomMinigame = false;
  engine::AssetReference configReference;
  std::vector<engine::AssetReference> configReferences;
  engine::AssetReference sectionSceneReference;
  engine::Ref<engine::Button> button;
  engine::Ref<MinigamesControllerBase> _minigamesController;
  engine::Ref<LoadingControllerBase> _loadingController;
};

}  // namespace TuffinWickley::Controllers
