#pragma once

#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/reflect/type_builder.h"
#include "shell/controllers/controller.h"
#include "shell/minigame_configs/tutorial_config.h"

namespace TuffinWickley::Controllers {

// The global controller of the tutorials: which one runs now (at most one in the whole game)
// and which are completed, as ids in the main record. Its Initialize runs when its object wakes,
// as well as at the composition root's start-up; InitializeLate runs when the object starts.
class TutorialsControllerBase : public engine::Behaviour, public IController {
 public:
  static constexpr std::string_view kTypeName = "TuffinWickley.Controllers.TutorialsControllerBase";
  static void Describe(engine::TypeBuilder<TutorialsControllerBase>&) {}

  using TutorialConfig = Configs::Tutorials::TutorialConfig;

  void Initialize() override = 0;
  virtual void InitializeLate() {}
  virtual void StartTutorial(TutorialConfig* tutorial) = 0;
  virtual void FinishTutorial() = 0;
  virtual bool IsTutorialCompleted(const TutorialConfig* tutorial) const = 0;
  virtual bool IsTutorialStarted() const = 0;
  virtual void SetTutorialCompleted(const std::string& tutorialId) = 0;

 protected:
  TutorialsControllerBase() = default;
  TutorialsControllerBase(const TutorialsControllerBase& other) : engine::Behaviour(other) {}

  void Awake() { Initialize(); }
  void Start() { InitializeLate(); }
};

}  // namespace TuffinWickley::Controllers
