#pragma once

#include <string_view>

#include "engine/assets/asset_reference.h"
#include "engine/core/behaviour.h"
#include "engine/core/event/event.h"
#include "engine/reflect/type_builder.h"
#include "shell/controllers/controller.h"
#include "shell/loading/loading_screen_type.h"

namespace TuffinWickley::Controllers {

// The global controller every change of scene goes through: it covers the change with a loading
// screen, lets the windows and the new scene's controller load their assets, and hides the
// screen when the screen and the scene allow it.
class LoadingControllerBase : public engine::Behaviour, public IController {
 public:
  static constexpr std::string_view kTypeName = "TuffinWickley.Controllers.LoadingControllerBase";
  static void Describe(engine::TypeBuilder<LoadingControllerBase>&) {}

  using LoadingScreenType = UI::Loading::LoadingScreenType;

  // True from the moment the target scene has loaded until the next load starts.
  bool LoadingCompleted() const { return _loadingCompleted; }
  // While false the loading screen stays up at the end of a load (a minigame that is not ready).
  bool LoadingScreenCanBeHided() const { return _loadingScreenCanBeHided; }
  void SetLoadingScreenCanBeHided(bool canBeHided) { _loadingScreenCanBeHided = canBeHided; }

  void Initialize() override = 0;
  // Loads behind the default loading screen.
  virtual void LoadScene(const engine::AssetReference& sceneReference) = 0;
  virtual void LoadScene(const engine::AssetReference& sceneReference,
                         LoadingScreenType screenType) = 0;

  // Raised at the start of every scene load.
  engine::Event<> OnSceneLoadingStarted;

 protected:
  LoadingControllerBase() = default;
  LoadingControllerBase(const LoadingControllerBase& other) : engine::Behaviour(other) {}

  void SetLoadingCompleted(bool completed) { _loadingCompleted = completed; }

 private:
  bool _loadingCompleted = false;
  bool _loadingScreenCanBeHided = true;
};

}  // namespace TuffinWickley::Controllers
