/*
 * Describes the menu's components to the engine's reflection and implements their run-time steps.
 * Starting the scene runs the base class first, then has the referenced sections controller
 * rebuild its list of views; firing a view's trigger is a separate call that does not depend on
 * that list.
 */
#include <string>

#include "engine/reflect/type_registry.h"
#include "shell/menu/game_section_view.h"
#include "shell/menu/menu_scene_controller.h"
#include "shell/menu/menu_types.h"

namespace TuffinWickley::Menu::Sources {

void GameSectionView::Describe(engine::TypeBuilder<GameSectionView>& b) {
  b.name(std::string(kEngineTypeName))
      .field("animatingKey", &GameSectionView::animatingKey)
      .field("animator", &GameSectionView::animator);
}

void GameSectionView::Animate() {
  // Without an animator the call does nothing.
  if (engine::Animator* playing = animator.get()) playing->SetTrigger(animatingKey);
}

void GameSectionsController::Describe(engine::TypeBuilder<GameSectionsController>& b) {
  // The list of views is not described as a field, since InitializeViews fills it at run time.
  b.name(std::string(kEngineTypeName));
}

void GameSectionsController::InitializeViews() {
  // Clearing first keeps a repeated call from adding duplicates: three tiles gathered twice give 3
  // entries, not 6.
  _gameSectionViews.clear();
  for (GameSectionView* view : GetComponentsInChildren<GameSectionView>(true)) {
    _gameSectionViews.emplace_back(view);
  }
}

void MenuSceneController::Describe(engine::TypeBuilder<MenuSceneController>& b) {
  b.name(std::string(kEngineTypeName))
      .base<Controllers::SceneControllerBase>()
      .field("_gameSectionsController", &MenuSceneController::_gameSectionsController);
}

void MenuSceneController::Initialize() {
  Controllers::SceneControllerBase::Initialize();
  if (GameSectionsController* sections = _gameSectionsController.get()) sections->InitializeViews();
}

void RegisterShellMenuTypes(engine::TypeRegistry& registry) {
  registry.Register<GameSectionView>();
  registry.Register<GameSectionsController>();
  registry.Register<MenuSceneController>();
}

}  // namespace TuffinWickley::Menu::Sources
