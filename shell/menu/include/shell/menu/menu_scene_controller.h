/*
 * Extends the base scene start-up with one step: gathering the views of the sections controller it
 * refers to. The reference comes from a described field.
 */
#pragma once

#include "engine/core/ref.h"
#include "engine/reflect/type_builder.h"
#include "shell/menu/game_section_view.h"
#include "shell/scenes/scene_controller_base.h"

namespace TuffinWickley::Menu::Sources {

// The menu scene: it only prepares its section views.
class MenuSceneController : public Controllers::SceneControllerBase {
  ENGINE_COMPONENT(MenuSceneController, "TuffinWickley.Menu.Sources.MenuSceneController");

 public:
  static void Describe(engine::TypeBuilder<MenuSceneController>& b);

  MenuSceneController() = default;
  MenuSceneController(const MenuSceneController& other)
      : Controllers::SceneControllerBase(other),
        _gameSectionsController(other._gameSectionsController) {}

  void Initialize() override;

 private:
  // May be unset; Initialize then still runs the base start-up but gathers no views.
  engine::Ref<GameSectionsController> _gameSectionsController;
};

}  // namespace TuffinWickley::Menu::Sources
