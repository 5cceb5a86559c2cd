/*
 * Binding and starting are two separate passes joined by the _controllers list. InstallBindings
 * looks up each controller, gives it to the container and appends it to the list, then binds the
 * scenes configuration; Awake later walks the same list and calls Initialize. The order of the
 * BindController calls is therefore also the start order, and InstallBindings has to run before
 * Awake, or there is nothing to start.
 */
#include "shell/composition/project_installer.h"

#include <exception>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/di/container.h"
#include "engine/log/log.h"
#include "engine/reflect/type_registry.h"
#include "shell/analytics/analytics_controller.h"
#include "shell/assets/assets_controller.h"
#include "shell/audio/audio_controller_base.h"
#include "shell/collections/collections_controller_base.h"
#include "shell/composition/composition_types.h"
#include "shell/debugging/debugging_controller.h"
#include "shell/localization/localization_controller.h"
#include "shell/minigames/minigames_controller_base.h"
#include "shell/saves/saves_controller_base.h"
#include "shell/scenes/loading_controller_base.h"
#include "shell/tutorials/tutorials_controller_base.h"

namespace TuffinWickley::Controllers {

void ProjectInstaller::Describe(engine::TypeBuilder<ProjectInstaller>& b) {
  b.name(std::string(kEngineTypeName))
      .base<engine::Installer>()
      .field("_scenesConfig", &ProjectInstaller::_scenesConfig);
}

void ProjectInstaller::InstallBindings() {
  InitializeDebugging();
  BindControllers();
  InitializeConfigs();
}

void ProjectInstaller::InitializeDebugging() { BindController<Debugging::DebuggingController>(); }

// The global controllers bind in this order, after the debugging controller: saves, loading,
// audio, minigames, collections, windows, assets, global settings, interaction, tutorials,
// analytics, parental gate, localization.
void ProjectInstaller::BindControllers() {
  BindController<SavesControllerBase>();
  BindController<LoadingControllerBase>();
  BindController<AudioControllerBase>();
  BindController<MinigamesControllerBase>();
  BindController<Collections::CollectionsControllerBase>();
  BindController<Assets::AssetsController>();
  BindController<TutorialsControllerBase>();
  BindController<AnalyticsController>();
  BindController<LocalizationController>();
}

void ProjectInstaller::InitializeConfigs() {
  // A missing reference is logged rather than thrown, so the controllers bound just before stay
  // bound.
  if (Configs::Common::ScenesConfig* scenes = _scenesConfig.get()) {
    container().BindSingle<Configs::Common::ScenesConfig>(*scenes);
  } else {
    engine::Log::Error("ProjectInstaller: no scenes configuration to bind");
  }
}

// The definition can stay in this source file because its instantiations are made here, by
// InitializeDebugging and BindControllers.
template <class T>
void ProjectInstaller::BindController() {
  T* controller = sceneObject().GetComponentInChildren<T>(true);
  if (controller == nullptr) {
    engine::Log::Error("ProjectInstaller: no " + engine::TypeInfoOf<T>().name() +
                       " on the project context or below it");
    // Neither the container nor the list is touched, so later controllers move up one place:
    // without the saves, loading sits at index 1 instead of 2.
    return;
  }
  container().BindSingle<T>(*controller);
  // The cast compiles only for a T that derives from IController.
  _controllers.emplace_back(static_cast<IController*>(controller));
}

void ProjectInstaller::Awake() { InitializeControllers(); }

void ProjectInstaller::InitializeControllers() {
  // The loop holds iterators into the list, so nothing called from Initialize may append to it.
  for (const engine::Ref<IController>& bound : _controllers) {
    IController* controller = bound.get();
    if (controller == nullptr) continue;  // its object is gone
    try {
      controller->Initialize();
    } catch (...) {
      const auto* object = dynamic_cast<const engine::Object*>(controller);
      engine::Log::Error(
          "ProjectInstaller: " + std::string(object->typeName()) +
          " failed to initialize: " + engine::ExceptionMessage(std::current_exception()));
    }
  }
}

void RegisterShellCompositionTypes(engine::TypeRegistry& registry) {
  registry.Register<ProjectInstaller>();
}

}  // namespace TuffinWickley::Controllers
