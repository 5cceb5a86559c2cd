/*
 * Makes the project container on demand and fills each loaded scene from it or from a child
 * container of the scene's own. Install puts the shared InjectionState into the engine's context
 * and hooks FillScene to the moment before a scene wakes, so it has to run before the other
 * Injection methods. FillScene asks for the project container first, which means the project
 * context is filled and awake before the scene gets its bindings.
 */
#include "engine/di/scopes.h"

#include <map>
#include <memory>

#include "engine/assets/resources.h"
#include "engine/core/engine_context.h"
#include "engine/core/instantiate.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/di/installer.h"
#include "engine/loop/engine.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_manager.h"

namespace engine {
namespace {

constexpr std::string_view kProjectScopePath = "ProjectScope";

struct InjectionState {
  std::unique_ptr<Container> project;
  Ref<SceneObject> projectObject;
  // The SceneScope each filled scene was filled through, by scene handle.
  std::map<int, Ref<SceneScope>> sceneScopes;
};

InjectionState& State() { return EngineContext::Required().Get<InjectionState>(); }

// The first scope in root order counts, on an inactive object too; further scopes in the scene are
// not used.
SceneScope* FindSceneScope(const Scene& scene) {
  for (SceneObject* root : scene.GetRootObjects()) {
    if (SceneScope* scope = root->GetComponentInChildren<SceneScope>(true)) return scope;
  }
  return nullptr;
}

}  // namespace

void ProjectScope::Describe(TypeBuilder<ProjectScope>& b) { b.name("Engine.ProjectScope"); }

SceneScope::~SceneScope() = default;

void SceneScope::Describe(TypeBuilder<SceneScope>& b) { b.name("Engine.SceneScope"); }

void Injection::Install(Engine& engine) {
  engine.context().Emplace<InjectionState>();
  SceneManager::beforeSceneWakes() += Bind(&Injection::FillScene);
}

Container& Injection::ProjectContainer() {
  InjectionState& state = State();
  if (state.project) return *state.project;
  // Stored before the template is loaded: an installer or inject method of the context that asks
  // for the project container gets this one instead of starting the work again.
  state.project = std::make_unique<Container>();
  if (!Resources::Has(kProjectScopePath)) return *state.project;
  const Ref<SceneObject> original = Resources::Load<SceneObject>(kProjectScopePath);
  if (!original) return *state.project;  // logged by Resources
  SceneObject& context = InstantiateInactive(*original);
  MarkPersistent(context);
  state.projectObject = &context;
  Installer::RunAll(context, *state.project);
  state.project->Inject(context, true);
  // The context may have been destroyed by its own installers or inject methods, so it is woken
  // through the weak reference.
  if (state.projectObject) state.projectObject->SetActive(original->activeSelf());
  return *state.project;
}

Container& Injection::ContainerOf(const Scene& scene) {
  InjectionState& state = State();
  const auto found = state.sceneScopes.find(scene.handle());
  if (found != state.sceneScopes.end()) {
    if (SceneScope* scope = found->second.get(); scope != nullptr && scope->_container) {
      return *scope->_container;
    }
  }
  // Reached for a scene without a scope, and also when the scope has since been destroyed or holds
  // no container.
  return ProjectContainer();
}

void Injection::FillScene(Scene& scene) {
  Container& project = ProjectContainer();
  InjectionState& state = State();
  // Entries whose scope was destroyed with its scene are dropped here, so the map does not grow
  // with every load.
  std::erase_if(state.sceneScopes, [](const auto& entry) { return !entry.second; });
  const Container* filling = &project;
  if (SceneScope* scope = FindSceneScope(scene)) {
    scope->_container = std::make_unique<Container>(&project);
    // Recorded before the installers run, so ContainerOf gives them the scene's new container
    // already.
    state.sceneScopes[scene.handle()] = scope;
    Installer::RunAll(scope->sceneObject(), *scope->_container);
    filling = scope->_container.get();
  }
  for (SceneObject* root : scene.GetRootObjects()) filling->Inject(*root, true);
}

void RegisterEngineDiTypes(TypeRegistry& registry) {
  registry.Register<Installer>();
  registry.Register<ProjectScope>();
  registry.Register<SceneScope>();
}

}  // namespace engine
