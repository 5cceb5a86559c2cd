#pragma once

#include <span>
#include <vector>

#include "engine/core/ref.h"
#include "engine/di/installer.h"
#include "engine/reflect/type_builder.h"
#include "shell/configs/scenes_config.h"
#include "shell/controllers/controller.h"

namespace TuffinWickley::Controllers {

// The composition root of the game, on the project context's root object. While the context is
// made it binds the global controllers found under it, each as the one instance of the type the
// game asks for, keeping them in bind order, then binds the scenes configuration. When the
// context wakes, before any scene, it initializes the controllers in that order: the debugging
// controller first, then the saves, so the records are loaded before anything else starts.
class ProjectInstaller final : public engine::Installer {
  ENGINE_COMPONENT(ProjectInstaller, "TuffinWickley.Controllers.ProjectInstaller");

 public:
  static void Describe(engine::TypeBuilder<ProjectInstaller>& b);

  ProjectInstaller() = default;
  // A copy binds its own controllers.
  ProjectInstaller(const ProjectInstaller& other)
      : engine::Installer(other), _scenesConfig(other._scenesConfig) {}

  void InstallBindings() override;

  // The bound controllers, in bind order.
  std::span<const engine::Ref<IController>> controllers() const { return _controllers; }

 private:
  void Awake();

  void InitializeDebugging();
  void BindControllers();
  void InitializeConfigs();
  // A controller whose Initialize throws is logged with its type and the message; the ones
  // after it are initialized all the same.
  void InitializeControllers();

  // The first T on the context object or below it, inactive ones included, bound as the single
  // T and appended to the list. A missing one is logged and left out.
  template <class T>
  void BindController();

  engine::Ref<Configs::Common::ScenesConfig> _scenesConfig;
  std::vector<engine::Ref<IController>> _controllers;
};

}  // namespace TuffinWickley::Controllers
