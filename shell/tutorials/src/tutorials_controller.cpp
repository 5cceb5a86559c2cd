/*
 * Keeps the running tutorial in memory and the completed ids in the main save data. Starting sets
 * the running reference; finishing appends its id, saves and then clears the reference. A scene
 * unload clears it without recording an id, so an unfinished tutorial can start again later.
 */
#include "shell/tutorials/tutorials_controller.h"

#include <algorithm>

#include "engine/core/event/delegate.h"
#include "engine/scene/scene_manager.h"

namespace TuffinWickley::Controllers {

void TutorialsController::Describe(engine::TypeBuilder<TutorialsController>& b) {
  b.name(std::string(kEngineTypeName))
      .base<TutorialsControllerBase>()
      .inject("Inject", &TutorialsController::Inject);
}

void TutorialsController::Inject(SavesControllerBase& savesController) {
  _savesController = engine::Ref<SavesControllerBase>(&savesController);
}

void TutorialsController::Initialize() {
  engine::SceneManager::sceneUnloaded() += engine::Bind(engine::Ref<TutorialsController>(this),
                                                        &TutorialsController::HandleSceneUnloading);
  ++_subscriptions;
}

void TutorialsController::OnDestroy() {
  // One removal for each subscription counted in Initialize; the scene event is static and
  // outlives this object.
  for (; _subscriptions > 0; --_subscriptions) {
    engine::SceneManager::sceneUnloaded() -= engine::Bind(
        engine::Ref<TutorialsController>(this), &TutorialsController::HandleSceneUnloading);
  }
}

void TutorialsController::HandleSceneUnloading(engine::Scene& /*scene*/) {
  _currentTutorial = engine::Ref<TutorialConfig>();
}

void TutorialsController::StartTutorial(TutorialConfig* tutorial) {
  if (!IsTutorialCompleted(tutorial)) _currentTutorial = engine::Ref<TutorialConfig>(tutorial);
}

void TutorialsController::FinishTutorial() {
  const TutorialConfig* running = _currentTutorial.get();
  if (running == nullptr) return;
  SetTutorialCompleted(running->ID());
  // Saved after the id is appended, so the written data already holds it.
  if (SavesControllerBase* saves = _savesController.get()) saves->SaveMainData();
  _currentTutorial = engine::Ref<TutorialConfig>();
}

bool TutorialsController::IsTutorialCompleted(const TutorialConfig* tutorial) const {
  // This also keeps StartTutorial from replacing the running tutorial with null.
  if (tutorial == nullptr) return true;
  const Configs::Saves::Main::MainData* main = MainData();
  // Without save data a tutorial counts as open: it can run, but its id is not recorded.
  if (main == nullptr) return false;
  const auto& completed = main->completedTutorials;
  return std::find(completed.begin(), completed.end(), tutorial->ID()) != completed.end();
}

void TutorialsController::SetTutorialCompleted(const std::string& tutorialId) {
  if (Configs::Saves::Main::MainData* main = MainData())
    main->completedTutorials.push_back(tutorialId);
}

Configs::Saves::Main::MainData* TutorialsController::MainData() const {
  SavesControllerBase* saves = _savesController.get();
  return saves != nullptr ? &saves->GetMainData() : nullptr;
}

}  // namespace TuffinWickley::Controllers
