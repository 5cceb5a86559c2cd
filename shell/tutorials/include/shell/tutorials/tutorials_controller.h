#pragma once

#include <string>

#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/reflect/type_builder.h"
#include "shell/records/main_data.h"
#include "shell/saves/saves_controller_base.h"
#include "shell/tutorials/tutorials_controller_base.h"

namespace TuffinWickley::Controllers {

// The game's tutorials controller. A tutorial that is running when a scene unloads is forgotten,
// so one left unfinished runs again at the next visit; a finished one is stored and the main
// record saved at once.
class TutorialsController final : public TutorialsControllerBase {
  ENGINE_COMPONENT(TutorialsController, "TuffinWickley.Controllers.TutorialsController");

 public:
  static void Describe(engine::TypeBuilder<TutorialsController>& b);

  TutorialsController() = default;
  TutorialsController(const TutorialsController& other) : TutorialsControllerBase(other) {}

  void Inject(SavesControllerBase& savesController);

  // Listens to the scene manager's unloads. It runs twice (at the wake and at the start-up), so
  // the handler runs twice per unloaded scene; it only forgets the running tutorial.
  void Initialize() override;
  // Makes it the running tutorial (in place of any other) unless it is completed.
  void StartTutorial(TutorialConfig* tutorial) override;
  // Stores the running tutorial's id, saves the main record and forgets it; nothing when none
  // runs.
  void FinishTutorial() override;
  // True for none; otherwise whether its id is stored.
  bool IsTutorialCompleted(const TutorialConfig* tutorial) const override;
  bool IsTutorialStarted() const override { return _currentTutorial.get() != nullptr; }
  // Appends the id, stored or not already.
  void SetTutorialCompleted(const std::string& tutorialId) override;

  Configs::Saves::Main::MainData* MainData() const;

 private:
  void HandleSceneUnloading(engine::Scene& scene);
  void OnDestroy();

  engine::Ref<TutorialConfig> _currentTutorial;
  engine::Ref<SavesControllerBase> _savesController;
  int _subscriptions = 0;
};

}  // namespace TuffinWickley::Controllers
