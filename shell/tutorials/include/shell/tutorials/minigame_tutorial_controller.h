#pragma once

#include <cstdint>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_builder.h"
#include "shell/minigame_configs/tutorial_config.h"
#include "shell/minigames/minigames_controller_base.h"
#include "shell/tutorials/minigame_tutorial_base.h"
#include "shell/tutorials/tutorials_controller_base.h"

namespace TuffinWickley::Tutorials::Minigames {

// Connects a minigame scene's tutorial with the launched minigame's tutorial configuration. A
// minigame whose information names no tutorial counts its tutorial as completed, so nothing of
// it runs.
class MinigameTutorialController final : public engine::Behaviour {
  ENGINE_COMPONENT(MinigameTutorialController,
                   "TuffinWickley.Tutorials.Minigames.MinigameTutorialController");

 public:
  static void Describe(engine::TypeBuilder<MinigameTutorialController>& b);

  MinigameTutorialController() = default;
  MinigameTutorialController(const MinigameTutorialController& other)
      : engine::Behaviour(other), minigameTutorial(other.minigameTutorial) {}

  void Inject(Controllers::MinigamesControllerBase& minigamesController,
              Controllers::TutorialsControllerBase& tutorialsController);

  // The tutorial configuration of the launched minigame's information; null without one.
  Configs::Tutorials::TutorialConfig* TutorialConfig() const;

  // The scenario calls it as it is initialized: the tutorial prepares itself when available.
  void Initialize();
  // A tutorial is set and not completed.
  bool IsTutorialAvailable() const;
  void InitializeHelp();
  void SetMinigameTutorialArgs(ITutorialArgs* args);
  // When available and no tutorial runs: the controller runs it, then the tutorial starts.
  void StartTutorial();
  // Whether a tutorial runs; when one does, the tutorial updates its state first.
  bool UpdateTutorialState();
  void CompleteTutorialStep(std::int32_t stepIndex);
  // When available, the controller finishes it (the tutorial object is not told).
  void FinishTutorial();
  bool IsTutorialCompleted() const;

  void StartHelpTimer();
  void StopHelpTimer();
  void PauseHelpTimer();
  void ResumeHelpTimer();

 private:
  bool IsTutorialRunning() const;

  engine::Ref<MinigameTutorialBase> minigameTutorial;
  engine::Ref<Controllers::MinigamesControllerBase> minigamesController;
  engine::Ref<Controllers::TutorialsControllerBase> tutorialsController;
};

}  // namespace TuffinWickley::Tutorials::Minigames
