/*
 * Turns a click on the button of its own object into a scene load or a block launch. Awake finds
 * the button and binds OnClick to it, OnDestroy takes the binding away, and OnClick reads the
 * authored flags to choose what starts. The controllers come through Inject; a click while the
 * needed one is absent does nothing.
 */
#include "shell/minigames/minigame_launcher.h"

#include "engine/core/event/delegate.h"
#include "engine/core/log_context.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "framework/services/core/list_extension.h"

namespace TuffinWickley::Controllers {

void MinigameLauncher::Describe(engine::TypeBuilder<MinigameLauncher>& b) {
  b.name(std::string(kEngineTypeName))
      .field("launchGameSection", &MinigameLauncher::launchGameSection)
      .field("launchRandomMinigame", &MinigameLauncher::launchRandomMinigame)
      .field("configReference", &MinigameLauncher::configReference)
      .field("configReferences", &MinigameLauncher::configReferences)
      .field("sectionSceneReference", &MinigameLauncher::sectionSceneReference)
      .inject("Inject", &MinigameLauncher::Inject);
}

void MinigameLauncher::Inject(MinigamesControllerBase& minigamesController,
                              LoadingControllerBase& loadingController) {
  _minigamesController = engine::Ref<MinigamesControllerBase>(&minigamesController);
  _loadingController = engine::Ref<LoadingControllerBase>(&loadingController);
}

void MinigameLauncher::Awake() {
  button = engine::Ref<engine::Button>(sceneObject().GetComponent<engine::Button>());
  if (!button) {
    engine::Log::Error("MinigameLauncher on '" + sceneObject().name() + "' has no button",
                       engine::LogContextOf(*this));
    return;
  }
  // The delegate is bound to this object and method; OnDestroy builds an equal one to remove it,
  // so the two expressions must stay alike.
  button->onClick() +=
      engine::Bind(engine::Ref<MinigameLauncher>(this), &MinigameLauncher::OnClick);
}

void MinigameLauncher::OnDestroy() {
  // Null when Awake found no button, or when the button is already gone.
  if (engine::Button* own = button.get())
    own->onClick() -= engine::Bind(engine::Ref<MinigameLauncher>(this), &MinigameLauncher::OnClick);
}

void MinigameLauncher::OnClick() {
  // The section flag is tested first, so it wins when both flags are set, and it needs no
  // minigames controller.
  if (launchGameSection) {
    if (LoadingControllerBase* loading = _loadingController.get())
      loading->LoadScene(sectionSceneReference);
    return;
  }
  MinigamesControllerBase* minigames = _minigamesController.get();
  if (minigames == nullptr) return;
  minigames->LaunchMinigame(
      launchRandomMinigame ? Zarn::Core::Collections::ListExtension::GetRandom(configReferences)
                           : configReference);
}

}  // namespace TuffinWickley::Controllers
