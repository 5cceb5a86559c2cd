/*
 * Passes calls on to the scene's tutorial object, most of them behind one of two checks: whether
 * this minigame's tutorial is still to be done, or whether a tutorial runs now. The first rests on
 * the launched minigame's configuration and on what the tutorials controller reports as completed,
 * the second on the tutorials controller alone. Inject must come first, since without it the
 * tutorial counts as completed and none as running.
 */
#include "shell/tutorials/minigame_tutorial_controller.h"

#include "shell/minigame_configs/minigame_config.h"

namespace TuffinWickley::Tutorials::Minigames {

void MinigameTutorialController::Describe(engine::TypeBuilder<MinigameTutorialController>& b) {
  b.name(std::string(kEngineTypeName))
      .field("minigameTutorial", &MinigameTutorialController::minigameTutorial)
      .inject("Inject", &MinigameTutorialController::Inject);
}

void MinigameTutorialController::Inject(Controllers::MinigamesControllerBase& minigames,
                                        Controllers::TutorialsControllerBase& tutorials) {
  minigamesController = engine::Ref<Controllers::MinigamesControllerBase>(&minigames);
  tutorialsController = engine::Ref<Controllers::TutorialsControllerBase>(&tutorials);
}

// Looked up anew on each call, so the answer follows whichever minigame is launched. A null at one
// step makes the whole result null.
Configs::Tutorials::TutorialConfig* MinigameTutorialController::TutorialConfig() const {
  const Controllers::MinigamesControllerBase* minigames = minigamesController.get();
  const Configs::Minigames::MinigameConfig* minigame =
      minigames != nullptr ? minigames->GetLaunchedMinigame() : nullptr;
  const Configs::Minigames::MinigameInfoConfig* info =
      minigame != nullptr ? minigame->MinigameInfoConfig() : nullptr;
  return info != nullptr ? info->TutorialConfig() : nullptr;
}

void MinigameTutorialController::Initialize() {
  if (IsTutorialAvailable()) minigameTutorial->Initialize();
}

bool MinigameTutorialController::IsTutorialAvailable() const {
  return minigameTutorial && !IsTutorialCompleted();
}

void MinigameTutorialController::InitializeHelp() {
  if (MinigameTutorialBase* tutorial = minigameTutorial.get()) tutorial->InitializeHelp();
}

void MinigameTutorialController::SetMinigameTutorialArgs(ITutorialArgs* args) {
  if (MinigameTutorialBase* tutorial = minigameTutorial.get()) tutorial->SetTutorialArgs(args);
}

// This asks about the whole game, so a tutorial started by another object counts as well.
bool MinigameTutorialController::IsTutorialRunning() const {
  const Controllers::TutorialsControllerBase* tutorials = tutorialsController.get();
  return tutorials != nullptr && tutorials->IsTutorialStarted();
}

void MinigameTutorialController::StartTutorial() {
  if (!IsTutorialAvailable() || IsTutorialRunning()) return;
  // The controller is told first, so a step that the tutorial completes from within its own
  // StartTutorial already passes the running check in CompleteTutorialStep.
  tutorialsController->StartTutorial(TutorialConfig());
  minigameTutorial->StartTutorial();
}

bool MinigameTutorialController::UpdateTutorialState() {
  if (!IsTutorialRunning()) return false;
  if (MinigameTutorialBase* tutorial = minigameTutorial.get()) tutorial->UpdateTutorialState();
  return true;
}

void MinigameTutorialController::CompleteTutorialStep(std::int32_t stepIndex) {
  if (!IsTutorialRunning()) return;
  if (MinigameTutorialBase* tutorial = minigameTutorial.get())
    tutorial->CompleteTutorialStep(stepIndex);
}

void MinigameTutorialController::FinishTutorial() {
  if (IsTutorialAvailable()) tutorialsController->FinishTutorial();
}

// A missing tutorials controller counts as completed. An available tutorial therefore implies that
// there is one, which is why StartTutorial and FinishTutorial use it without a null check.
bool MinigameTutorialController::IsTutorialCompleted() const {
  const Controllers::TutorialsControllerBase* tutorials = tutorialsController.get();
  return tutorials == nullptr || tutorials->IsTutorialCompleted(TutorialConfig());
}

// The four help timer calls do not ask whether a tutorial runs or is completed; they do nothing
// when no tutorial object is set.
void MinigameTutorialController::StartHelpTimer() {
  if (MinigameTutorialBase* tutorial = minigameTutorial.get()) tutorial->StartHelpTimer();
}
void MinigameTutorialController::StopHelpTimer() {
  if (MinigameTutorialBase* tutorial = minigameTutorial.get()) tutorial->StopHelpTimer();
}
void MinigameTutorialController::PauseHelpTimer() {
  if (MinigameTutorialBase* tutorial = minigameTutorial.get()) tutorial->PauseHelpTimer();
}
void MinigameTutorialController::ResumeHelpTimer() {
  if (MinigameTutorialBase* tutorial = minigameTutorial.get()) tutorial->ResumeHelpTimer();
}

}  // namespace TuffinWickley::Tutorials::Minigames
