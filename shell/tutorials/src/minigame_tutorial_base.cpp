/*
 * Counts frame time towards a minigame's help and lets content set how long the wait is.
 */
#include "shell/tutorials/minigame_tutorial_base.h"

#include "engine/core/time.h"

namespace TuffinWickley::Tutorials::Minigames {

void MinigameTutorialBase::Describe(engine::TypeBuilder<MinigameTutorialBase>& b) {
  b.name(std::string(kTypeName)).field("timeToShowHelp", &MinigameTutorialBase::timeToShowHelp);
}

void MinigameTutorialBase::Update() {
  if (!_isHelpTimerStarted || _isHelpPaused) return;
  helpTimer += static_cast<float>(engine::Time::deltaTime());
  if (helpTimer < timeToShowHelp) return;
  ShowHelp();
  // This comes after ShowHelp, so a restart made inside ShowHelp does not last.
  StopHelpTimer();
}

}  // namespace TuffinWickley::Tutorials::Minigames
