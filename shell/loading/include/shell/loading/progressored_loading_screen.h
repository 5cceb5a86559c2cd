#pragma once

#include <span>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/reflect/type_builder.h"
#include "shell/loading/loading_screen.h"
#include "shell/loading/morphic_view.h"

namespace TuffinWickley::UI::Loading {

// A screen that reveals its creatures one after the other as loading advances: each progress
// report asks for the creatures up to the whole part of progress / ProgressStep, and a reveal
// shows them one per `_animationDuration` seconds, IsAnimating until the last has had its time.
// With the step as it is (0.0001 / n for n creatures), any progress past a small fraction asks
// for all of them, so the screen stays up at least n x `_animationDuration` seconds. The
// creatures revealed stay until the screen hides. A screen without creatures reveals nothing and
// never reports IsAnimating.
class ProgressoredLoadingScreen final : public LoadingScreen {
  ENGINE_COMPONENT(ProgressoredLoadingScreen, "TuffinWickley.UI.Loading.ProgressoredLoadingScreen");

 public:
  static void Describe(engine::TypeBuilder<ProgressoredLoadingScreen>& b);

  ProgressoredLoadingScreen() = default;
  ProgressoredLoadingScreen(const ProgressoredLoadingScreen& other)
      : LoadingScreen(other), _animationDuration(other._animationDuration) {}

  float ProgressStep() const;
  // Starts a reveal as a routine of the screen's object; a reveal already running only takes
  // the new target.
  void UpdateView(float progress) override;
  void LoadingCompleted() override { UpdateView(1.0f); }
  // Starts the base hide without waiting for it and hides every creature, silently; completes
  // at once.
  Zarn::Core::Asyncs::Promise<> Hide() override;

  std::span<const engine::Ref<MorphicView>> morphicViews() const { return _morphicViews; }

 protected:
  void Awake() override;

 private:
  engine::Routine Reveal(float progress);

  float _animationDuration = 1.0f;
  std::vector<engine::Ref<MorphicView>> _morphicViews;
  int _targetMorphicIndex = 0;
};

}  // namespace TuffinWickley::UI::Loading
