/*
 * Runs a scene tutorial through the injected controller, which holds what is running and what is
 * completed. Starting needs a tutorial not yet completed; updating and finishing need the
 * controller to have one started. Each hook runs last, after the controller or the counter has
 * changed. Without a controller no hook runs and the tutorial reads as completed.
 */
#include "shell/tutorials/tutorial_base.h"

namespace TuffinWickley::Tutorials {

void TutorialBase::Describe(engine::TypeBuilder<TutorialBase>& b) {
  b.name(std::string(kEngineTypeName))
      .field("tutorialConfig", &TutorialBase::tutorialConfig)
      .inject("Inject", &TutorialBase::Inject);
}

void TutorialBase::Inject(Controllers::TutorialsControllerBase& controller) {
  tutorialsController = engine::Ref<Controllers::TutorialsControllerBase>(&controller);
}

void TutorialBase::StartTutorial() {
  Controllers::TutorialsControllerBase* controller = tutorialsController.get();
  if (controller == nullptr || controller->IsTutorialCompleted(tutorialConfig.get())) return;
  controller->StartTutorial(tutorialConfig.get());
  OnStartTutorial();
}

bool TutorialBase::IsTutorialCompleted() const {
  const Controllers::TutorialsControllerBase* controller = tutorialsController.get();
  return controller == nullptr || controller->IsTutorialCompleted(tutorialConfig.get());
}

void TutorialBase::UpdateTutorialState() {
  const Controllers::TutorialsControllerBase* controller = tutorialsController.get();
  if (controller == nullptr || !controller->IsTutorialStarted()) return;
  // Counted up before the hook, so the first update of a new tutorial is seen as 1.
  ++stateIndex;
  OnUpdateTutorialState();
}

void TutorialBase::FinishTutorial() {
  Controllers::TutorialsControllerBase* controller = tutorialsController.get();
  if (controller == nullptr || !controller->IsTutorialStarted()) return;
  controller->FinishTutorial();
  OnFinishTutorial();
}

}  // namespace TuffinWickley::Tutorials
