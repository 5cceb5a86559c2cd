#pragma once

#include <cstdint>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/reflect/type_builder.h"
#include "shell/tutorials/tutorial_base.h"

namespace TuffinWickley::Tutorials::Minigames {

// The base of every minigame's tutorial, with a help timer: while it is started and not paused
// it counts the frames' scaled time, and on reaching `timeToShowHelp` it calls ShowHelp once,
// stops and returns to 0. A tutorial restarts it where it wants help to come again.
class MinigameTutorialBase : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName =
      "TuffinWickley.Tutorials.Minigames.MinigameTutorialBase";
  static void Describe(engine::TypeBuilder<MinigameTutorialBase>& b);

  virtual void Initialize() = 0;
  virtual void StartTutorial() = 0;
  virtual void InitializeHelp() {}
  virtual void UpdateTutorialState() {}
  virtual void SetTutorialArgs(ITutorialArgs* /*args*/) {}
  virtual void CompleteTutorialStep(std::int32_t /*stepIndex*/) {}
  virtual void ShowHelp() {}

  bool IsHelpTimerStarted() const { return _isHelpTimerStarted; }
  bool IsHelpPaused() const { return _isHelpPaused; }
  float HelpTimer() const { return helpTimer; }
  float TimeToShowHelp() const { return timeToShowHelp; }

  // Started; the elapsed time is kept.
  void StartHelpTimer() { _isHelpTimerStarted = true; }
  void StopHelpTimer() {
    _isHelpTimerStarted = false;
    helpTimer = 0.0f;
  }
  void PauseHelpTimer() { _isHelpPaused = true; }
  void ResumeHelpTimer() { _isHelpPaused = false; }
  void RestartHelpTimer() {
    helpTimer = 0.0f;
    _isHelpTimerStarted = true;
  }

 protected:
  MinigameTutorialBase() = default;
  MinigameTutorialBase(const MinigameTutorialBase& other)
      : engine::Behaviour(other), timeToShowHelp(other.timeToShowHelp) {}

  // Advances the help timer by the frame's scaled time.
  void Update();

  float timeToShowHelp = 5.0f;
  float helpTimer = 0.0f;

 private:
  bool _isHelpTimerStarted = false;
  bool _isHelpPaused = false;
};

// The tutorial of a minigame without one of its own: it does nothing.
class MinigameTutorialStub final : public MinigameTutorialBase {
  ENGINE_COMPONENT(MinigameTutorialStub, "TuffinWickley.Tutorials.Minigames.MinigameTutorialStub");

 public:
  static void Describe(engine::TypeBuilder<MinigameTutorialStub>& b) {
    b.name(std::string(kEngineTypeName)).base<MinigameTutorialBase>();
  }
  MinigameTutorialStub() = default;
  MinigameTutorialStub(const MinigameTutorialStub& other) : MinigameTutorialBase(other) {}

  void Initialize() override {}
  void StartTutorial() override {}
};

}  // namespace TuffinWickley::Tutorials::Minigames
