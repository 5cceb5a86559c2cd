/*
 * Lets a controller collect the section views beneath it and lets each view fire one animator
 * trigger. InitializeViews fills the list that GameSectionViews returns, so it has to run before
 * that list is read; Initialize does nothing more than call it. Animate needs no such preparation,
 * only an animator reference.
 */
#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_builder.h"

namespace TuffinWickley::Menu::Sources {

// One section's tile on the menu; it draws the eye by firing its animator's trigger.
class GameSectionView : public engine::Behaviour {
  ENGINE_COMPONENT(GameSectionView, "TuffinWickley.Menu.Sources.GameSectionView");

 public:
  static void Describe(engine::TypeBuilder<GameSectionView>& b);

  GameSectionView() = default;
  GameSectionView(const GameSectionView& other)
      : engine::Behaviour(other), animatingKey(other.animatingKey), animator(other.animator) {}

  void Initialize() {}
  void Animate();

  // Has to match a trigger in the animator's graph for Animate to have a visible effect.
  std::string animatingKey = "Animating";
  engine::Ref<engine::Animator> animator;
};

// Gathers the section views below it, inactive ones too.
class GameSectionsController : public engine::Behaviour {
  ENGINE_COMPONENT(GameSectionsController, "TuffinWickley.Menu.Sources.GameSectionsController");

 public:
  static void Describe(engine::TypeBuilder<GameSectionsController>& b);

  GameSectionsController() = default;
  // The gathered list is left out, so a copy starts empty until its own InitializeViews runs.
  GameSectionsController(const GameSectionsController& other) : engine::Behaviour(other) {}

  void Initialize() { InitializeViews(); }
  void InitializeViews();
  const std::vector<engine::Ref<GameSectionView>>& GameSectionViews() const {
    return _gameSectionViews;
  }

 private:
  std::vector<engine::Ref<GameSectionView>> _gameSectionViews;
};

}  // namespace TuffinWickley::Menu::Sources
