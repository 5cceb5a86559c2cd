#pragma once

#include <span>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_builder.h"
#include "engine/tween/tween_handle.h"
#include "shell/loading/loading_screen.h"
#include "shell/loading/morphic_view.h"

namespace TuffinWickley::UI::Loading {

// A screen whose creatures appear one after the other while it is shown, every
// `_showingInterval` seconds, then disappear in the same order, then appear again. Each show
// starts the cycle from the first creature appearing.
class LoopedLoadingScreen final : public LoadingScreen {
  ENGINE_COMPONENT(LoopedLoadingScreen, "TuffinWickley.UI.Loading.LoopedLoadingScreen");

 public:
  static void Describe(engine::TypeBuilder<LoopedLoadingScreen>& b);

  LoopedLoadingScreen() = default;
  LoopedLoadingScreen(const LoopedLoadingScreen& other)
      : LoadingScreen(other), _showingInterval(other._showingInterval) {}

  // Starts the base show without waiting for it and the endless cycle; completes at once.
  Zarn::Core::Asyncs::Promise<> Show() override;
  // Starts the base hide without waiting for it, stops the cycle and hides every creature,
  // silently; completes at once.
  Zarn::Core::Asyncs::Promise<> Hide() override;

  std::span<const engine::Ref<MorphicView>> morphicViews() const { return _morphicViews; }

 protected:
  void Awake() override;

 private:
  // One step of the cycle: the next creature appears (or, on a disappearing pass, disappears)
  // with its sound.
  void UpdateMorphicView();
  int GetNextMorphicId();
  void HideAllMorphics();

  float _showingInterval = 0.3f;
  int _morphicId = 0;
  bool _isShowingLoop = true;
  engine::SequenceHandle _animation;
  std::vector<engine::Ref<MorphicView>> _morphicViews;
};

}  // namespace TuffinWickley::UI::Loading
