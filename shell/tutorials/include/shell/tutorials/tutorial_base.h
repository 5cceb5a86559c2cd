#pragma once

#include <cstdint>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_builder.h"
#include "shell/minigame_configs/tutorial_config.h"
#include "shell/tutorials/tutorials_controller_base.h"

namespace TuffinWickley::Tutorials {

// What a minigame hands its tutorial; each minigame's own argument classes implement it.
class ITutorialArgs {
 public:
  virtual ~ITutorialArgs() = default;
};

// The base of the tutorials of section scenes: it runs its configuration's tutorial through the
// tutorials controller, and only until that tutorial has been completed once.
class TutorialBase : public engine::Behaviour {
  ENGINE_COMPONENT(TutorialBase, "TuffinWickley.Tutorials.TutorialBase");

 public:
  static void Describe(engine::TypeBuilder<TutorialBase>& b);

  TutorialBase() = default;
  TutorialBase(const TutorialBase& other)
      : engine::Behaviour(other), tutorialConfig(other.tutorialConfig) {}

  void Inject(Controllers::TutorialsControllerBase& controller);

  virtual void Initialize() {}
  // Nothing once completed; otherwise the controller runs it, then OnStartTutorial.
  void StartTutorial();
  bool IsTutorialCompleted() const;
  // While a tutorial runs: one more state, then OnUpdateTutorialState.
  void UpdateTutorialState();
  // While a tutorial runs: the controller finishes it, then OnFinishTutorial.
  void FinishTutorial();

  std::int32_t StateIndex() const { return stateIndex; }

 protected:
  virtual void OnStartTutorial() {}
  virtual void OnUpdateTutorialState() {}
  virtual void OnFinishTutorial() {}

  engine::Ref<Configs::Tutorials::TutorialConfig> tutorialConfig;
  std::int32_t stateIndex = 0;
  engine::Ref<Controllers::TutorialsControllerBase> tutorialsController;
};

// A tutorial that does nothing more than start.
class SimpleTutorial final : public TutorialBase {
  ENGINE_COMPONENT(SimpleTutorial, "TuffinWickley.Tutorials.SimpleTutorial");

 public:
  static void Describe(engine::TypeBuilder<SimpleTutorial>& b) {
    b.name(std::string(kEngineTypeName)).base<TutorialBase>();
  }
  SimpleTutorial() = default;
  SimpleTutorial(const SimpleTutorial& other) : TutorialBase(other) {}
};

}  // namespace TuffinWickley::Tutorials
