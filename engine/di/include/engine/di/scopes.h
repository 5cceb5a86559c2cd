#pragma once

// The two scopes of injection.
//
// The project context is made once, before the first scene's objects wake (or when its container
// is first asked for): the template at the resources path "ProjectScope" (a ProjectScope
// component on its root), when the content has one, is copied, made persistent, its installers
// bind into the project container, its objects are filled, and then it wakes.
//
// Each loaded scene is filled before any of its objects wake: when it has a SceneScope, the
// scope's container (a child of the project container) takes the bindings of the installers
// under the scope's object; then every component of the scene, inactive ones included, is
// filled from it. A scene without a SceneScope is filled from the project container.

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/di/container.h"
#include "engine/reflect/type_builder.h"

namespace engine {

class Engine;
class Scene;
class TypeRegistry;

// Marks the root of the project context's template.
class ProjectScope final : public Behaviour {
  ENGINE_COMPONENT(ProjectScope, "Engine.ProjectScope");

 public:
  static void Describe(TypeBuilder<ProjectScope>& b);
};

// Each scene's scope; it owns the scene's container.
class SceneScope final : public Behaviour {
  ENGINE_COMPONENT(SceneScope, "Engine.SceneScope");

 public:
  SceneScope() = default;
  SceneScope(const SceneScope& other) : Behaviour(other) {}  // a copy has no container yet
  ~SceneScope() override;
  static void Describe(TypeBuilder<SceneScope>& b);

  // The scene's container; nullptr until the scene was filled.
  Container* container() const { return _container.get(); }

 private:
  friend class Injection;
  std::unique_ptr<Container> _container;
};

class Injection {
 public:
  // Fills every scene the scene manager loads before it wakes. Once per engine, after the scene
  // manager.
  static void Install(Engine& engine);

  // The project container, made (with the project context) on first use.
  static Container& ProjectContainer();
  // The container a loaded scene was filled from: its SceneScope's, or the project container.
  static Container& ContainerOf(const Scene& scene);

  // Runs the installers of the scene's SceneScope and fills the scene; the scene manager does it
  // for every scene it loads.
  static void FillScene(Scene& scene);
};

void RegisterEngineDiTypes(TypeRegistry& registry);

}  // namespace engine
