/*
 * Queues scene loads and unloads and carries them out once a frame, so no scene changes inside the
 * call that asks for it. A request is resolved to a path, name and build index, or to an error,
 * then Enqueue starts reading its file and returns an operation handle. Pump later runs the
 * unloads, then picks the loads that are ready and passes them to Activate or Fail, which finish
 * the operation. The queues, the events and the asset loads held per scene share one SceneState in
 * the engine context, so Install has to run before the rest is used.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/asset_reference.h"
#include "engine/assets/assets.h"
#include "engine/assets/content_document.h"
#include "engine/assets/content_error.h"
#include "engine/assets/content_load.h"
#include "engine/assets/content_reader.h"
#include "engine/core/engine_context.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/application.h"
#include "engine/loop/engine.h"
#include "engine/reflect/program_types.h"

namespace engine {
namespace {

// A scene file read and checked, with the templates and assets it names listed.
class PreparedScene final : public PreparedAsset {
 public:
  explicit PreparedScene(ContentDocument document)
      : _document(std::move(document)),
        _dependencies(
            ContentReader::ObjectTreeDependencies(_document, ProgramTypes::Registry(), false)) {}
  std::vector<std::string> dependencies() const override { return _dependencies; }
  // Scenes don't take the usual build step: Activate reads the object tree from document() itself,
  // because it has to place the roots and control when they wake.
  LoadedAsset Build(const AssetResolver&) override {
    throw ContentError(_document.fileName() + ": a scene is activated, not built");
  }
  const ContentDocument& document() const { return _document; }

 private:
  // Must stay declared before _dependencies: members are initialised in declaration order, and the
  // dependency list is read from this document once the parameter has been moved from.
  ContentDocument _document;
  std::vector<std::string> _dependencies;
};

std::unique_ptr<PreparedAsset> PrepareScene(const AssetSource& source) {
  return std::make_unique<PreparedScene>(ContentDocument::Parse(
      std::string_view(reinterpret_cast<const char*>(source.bytes.data()), source.bytes.size()),
      std::string(source.fileName)));
}

// One queued load. Either error is set and content is null, or content is running; Pump relies on
// exactly one of the two.
struct SceneLoad {
  OperationHandle operation;
  std::shared_ptr<ContentLoad> content;  // null when the scene could not even be found
  std::string error;
  LoadSceneMode mode = LoadSceneMode::Single;
  bool developmentStart = false;
  std::string name;
  std::string path;
  int buildIndex = -1;
  // Identifies the load while the queue shifts around it, and settles ties between equal
  // priorities.
  std::uint64_t order = 0;
};

// The scene may be gone by the time Pump gets here, so the pointer is first compared by address
// and not followed. The handle then tells the scene asked for from a later one at the same
// address.
struct SceneUnload {
  OperationHandle operation;
  Scene* scene;
  int handle;
};

struct SceneState {
  std::vector<SceneLoad> loads;  // in the order they were asked for
  std::vector<SceneUnload> unloads;
  // The asset loads each loaded scene holds (its templates and assets), by scene handle.
  std::map<int, std::vector<LoadHandle<Object>>> held;
  std::uint64_t nextOrder = 0;
  Event<Scene&, LoadSceneMode> sceneLoaded;
  Event<Scene&> sceneUnloaded;
  Event<Scene&, Scene&> activeSceneChanged;
  Event<Scene&> beforeSceneWakes;
};

// Needs a current engine context in which Install has already placed the state.
SceneState& State() { return EngineContext::Required().Get<SceneState>(); }

// type_identity_t keeps the arguments out of deduction, so Args come from the event alone and a
// Scene& stays a reference. An exception that leaves Invoke is logged here, so a failing listener
// can't stop an activation halfway or leave its operation unfinished.
template <class... Args>
void Raise(Event<Args...>& event, std::type_identity_t<Args>... args) {
  try {
    event.Invoke(args...);
  } catch (...) {
    Log::Exception(std::current_exception());
  }
}

// Does nothing for a handle without an entry, so a second call for the same scene releases nothing
// twice. The entry leaves the map before the first release.
void ReleaseHeld(SceneState& state, int handle) {
  const auto found = state.held.find(handle);
  if (found == state.held.end()) return;
  const std::vector<LoadHandle<Object>> loads = std::move(found->second);
  state.held.erase(found);
  for (const LoadHandle<Object>& load : loads) Assets::Release(load);
}

// Scenes unloaded behind the manager's back give their assets back too.
void ReleaseForGoneScenes(SceneState& state) {
  if (state.held.empty()) return;
  std::vector<int> live;
  for (const Scene* scene : World::scenes()) live.push_back(scene->handle());
  // Handles are gathered first because ReleaseHeld erases from held, which would invalidate the
  // iterator of a loop over it.
  std::vector<int> gone;
  for (const auto& [handle, loads] : state.held) {
    if (std::find(live.begin(), live.end(), handle) == live.end()) gone.push_back(handle);
  }
  for (const int handle : gone) ReleaseHeld(state, handle);
}

// Failed lookups are queued as well, so a caller gets its handle back before the failure is
// reported and can still attach to it.
OperationHandle Enqueue(SceneLoad load, int latencyFrames) {
  SceneState& state = State();
  load.operation = OperationHandle::Make();
  load.order = state.nextOrder++;
  if (load.error.empty()) {
    load.content =
        ContentLoad::Start({}, std::string(asset_types::kScene), Assets::contentRoot() / load.path,
                           load.path, &PrepareScene, latencyFrames);
  }
  // Copied before the push, as the move leaves load.operation unusable.
  OperationHandle operation = load.operation;
  state.loads.push_back(std::move(load));
  return operation;
}

// Matches the full path only. With Boot and Menu listed, the Menu path gives 1 and a path outside
// the list gives -1.
int BuildIndexOf(std::string_view path) {
  const auto& scenes = Assets::projectSettings().buildScenes;
  const auto found = std::find(scenes.begin(), scenes.end(), path);
  return found != scenes.end() ? static_cast<int>(found - scenes.begin()) : -1;
}

// Tries the build list first, by full path or by stem, and the first match wins when two scenes
// share a stem. A path found there therefore gets its build index, while other scene files keep
// -1.
SceneLoad Describe(std::string_view scene, LoadSceneMode mode) {
  SceneLoad load;
  load.mode = mode;
  const auto& scenes = Assets::projectSettings().buildScenes;
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    if (scenes[i] == scene || ContentStem(scenes[i]) == scene) {
      load.path = scenes[i];
      load.buildIndex = static_cast<int>(i);
      load.name = ContentStem(scenes[i]);
      return load;
    }
  }
  // Whether the file exists isn't checked here; a missing one fails later, when its content is
  // read.
  if (scene.ends_with(".scene.json") && IsContainedPath(scene)) {
    load.path = std::string(scene);
    load.name = ContentStem(scene);
    return load;
  }
  load.name = std::string(scene);
  load.error = "Scene '" + std::string(scene) +
               "' is neither a build scene nor a scene file of the content folder";
  return load;
}

SceneLoad Describe(int buildIndex, LoadSceneMode mode) {
  const auto& scenes = Assets::projectSettings().buildScenes;
  // The negative test comes first, since a negative index cast to size_t would become a huge
  // number.
  if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= scenes.size()) {
    SceneLoad load;
    load.mode = mode;
    load.error = "There is no build scene " + std::to_string(buildIndex);
    return load;
  }
  return Describe(std::string_view(scenes[static_cast<std::size_t>(buildIndex)]), mode);
}

// `error` is taken by value: it may be the content's own, which goes here.
void Fail(SceneLoad& load, std::string error) {
  Log::Error("SceneManager: " + error);
  load.content.reset();
  load.operation.Finish(std::move(error));
}

// Turns a ready load into a live scene. The steps that can reject the file come before any change
// to the loaded scenes; after that come the scene switch, the events, the waking of the roots and
// the end of the operation.
void Activate(SceneState& state, SceneLoad& load) {
  // The cast holds because Enqueue starts each content with PrepareScene. The reference points
  // into the content and is dead once that is reset.
  const auto& prepared = static_cast<const PreparedScene&>(load.content->prepared());
  // Made asleep and aside first: a file that cannot be made leaves the loaded scenes alone.
  std::vector<SceneObject*> roots;
  try {
    roots =
        ContentReader::ReadObjectTree(prepared.document(), ProgramTypes::Registry(),
                                      load.content->resolver(), World::templateStorage(), false);
  } catch (const ContentError& error) {
    Fail(load, error.what());
    return;
  } catch (const std::exception& error) {  // a component's own check, say
    Fail(load, load.path + ": " + error.what());
    return;
  }
  // Each root's own active flag is remembered and then switched off, so that moving the roots into
  // the scene wakes nothing before the listeners have run.
  std::vector<bool> active;
  for (SceneObject* root : roots) {
    active.push_back(root->activeSelf());
    root->SetActive(false);
  }
  // Taken before the content is dropped, so the asset loads pass on to the scene instead of ending
  // with the content.
  std::vector<LoadHandle<Object>> dependencies = load.content->TakeDependencies();
  load.content.reset();

  Scene& previous = World::activeScene();
  Scene* scene = nullptr;
  if (load.mode == LoadSceneMode::Additive) {
    scene = &World::CreateScene(load.name, load.path, load.buildIndex);
  } else {
    // Listed before OpenSingle, because afterwards World::scenes() no longer shows what was there.
    // The persistent scene stays and is not announced as unloaded.
    std::vector<Scene*> leaving;
    for (Scene* each : World::scenes()) {
      if (!each->isPersistent()) leaving.push_back(each);
    }
    scene = &World::OpenSingle(load.name, load.path, load.buildIndex);
    for (Scene* left : leaving) {
      ReleaseHeld(state, left->handle());
      Raise(state.sceneUnloaded, *left);
    }
  }
  // Recorded before anything wakes, so a scene that is unloaded from now on gives its assets back.
  state.held[scene->handle()] = std::move(dependencies);
  for (SceneObject* root : roots) World::MoveToScene(*root, *scene);
  // An additive load leaves the active scene as it is, so there is no change to announce.
  if (load.mode != LoadSceneMode::Additive) Raise(state.activeSceneChanged, previous, *scene);

  // The last moment when the objects are in their scene but still asleep; listeners can fill them
  // in before Awake runs.
  Raise(state.beforeSceneWakes, *scene);
  for (std::size_t i = 0; i < roots.size(); ++i) {
    const Ref<SceneObject> root(roots[i]);  // an earlier root's wake may have destroyed it
    if (root) root->SetActive(active[i]);
  }
  const LoadSceneMode reported = load.developmentStart ? LoadSceneMode::EditorStart : load.mode;
  Raise(state.sceneLoaded, *scene, reported);
  load.operation.Finish();
}

}  // namespace

void SceneManager::Install(Engine& engine) {
  engine.context().Emplace<SceneState>();
  engine.AddPhaseHandler(FramePhase::PlatformPump, &SceneManager::Pump);
  // Uses Current and Find instead of State(), since the context or its state may already be
  // missing at shutdown.
  engine.AddShutdownHandler([] {
    EngineContext* context = EngineContext::Current();
    SceneState* state = context != nullptr ? context->Find<SceneState>() : nullptr;
    if (state == nullptr) return;
    state->loads.clear();
    state->unloads.clear();
    state->held.clear();  // the assets went already
  });
}

// Not immediate either: it differs from LoadSceneAsync in adding no latency frames and returning
// no handle.
void SceneManager::LoadScene(std::string_view scene, LoadSceneMode mode) {
  Enqueue(Describe(scene, mode), 0);
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  Enqueue(Describe(buildIndex, mode), 0);
}

OperationHandle SceneManager::LoadSceneAsync(std::string_view scene, LoadSceneMode mode) {
  return Enqueue(Describe(scene, mode), Assets::loadLatencyFrames());
}

OperationHandle SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  return Enqueue(Describe(buildIndex, mode), Assets::loadLatencyFrames());
}

// The address is looked up in the catalog, and an unknown address or an asset of another type
// becomes a queued error.
OperationHandle SceneManager::LoadSceneAsync(const AssetReference& scene, LoadSceneMode mode,
                                             bool activateOnLoad, int priority) {
  SceneLoad load;
  load.mode = mode;
  const CatalogEntry* entry = Assets::catalog().Find(scene.address());
  if (entry == nullptr) {
    load.error = "No asset at address '" + scene.address() + "'";
  } else if (entry->type != asset_types::kScene) {
    load.error = "The asset at '" + scene.address() + "' is no scene";
  } else {
    load.path = entry->file;
    load.name = ContentStem(entry->file);
    load.buildIndex = BuildIndexOf(entry->file);
  }
  OperationHandle operation = Enqueue(std::move(load), Assets::loadLatencyFrames());
  // Setting these after Enqueue is in time, because the handle shares its state with the queued
  // copy and activation waits for Pump.
  operation.SetAllowSceneActivation(activateOnLoad);
  operation.SetPriority(priority);
  return operation;
}

OperationHandle SceneManager::UnloadSceneAsync(Scene& scene) {
  OperationHandle operation = OperationHandle::Make();
  State().unloads.push_back({operation, &scene, scene.handle()});
  return operation;
}

OperationHandle SceneManager::StartFirstScene() { return LoadSceneAsync(0); }

// Editor mode is switched on at once, even when the scene turns out not to exist.
OperationHandle SceneManager::StartInScene(std::string_view scene) {
  Application::SetInEditorMode(true);
  SceneLoad load = Describe(scene, LoadSceneMode::Single);
  load.developmentStart = true;
  return Enqueue(std::move(load), Assets::loadLatencyFrames());
}

Scene& SceneManager::GetActiveScene() { return World::activeScene(); }

// Choosing the scene that is already active succeeds without an event. A scene the world refuses,
// such as the persistent one, gives a logged error and false.
bool SceneManager::SetActiveScene(Scene& scene) {
  Scene& previous = World::activeScene();
  if (&previous == &scene) return true;
  try {
    World::SetActiveScene(scene);
  } catch (const std::invalid_argument& error) {
    Log::Error(std::string("SceneManager: ") + error.what());
    return false;
  }
  Raise(State().activeSceneChanged, previous, scene);
  return true;
}

// Leaves out the persistent scene. GetSceneAt relies on it being last in the list: with three
// entries, the count is 2 and the valid indices are 0 and 1.
int SceneManager::sceneCount() { return static_cast<int>(World::scenes().size()) - 1; }

Scene& SceneManager::GetSceneAt(int index) {
  const std::vector<Scene*> scenes = World::scenes();
  if (index < 0 || index >= static_cast<int>(scenes.size()) - 1) {
    throw std::out_of_range("no loaded scene " + std::to_string(index));
  }
  return *scenes[static_cast<std::size_t>(index)];
}

int SceneManager::sceneCountInBuildSettings() {
  return static_cast<int>(Assets::projectSettings().buildScenes.size());
}

Event<Scene&, LoadSceneMode>& SceneManager::sceneLoaded() { return State().sceneLoaded; }
Event<Scene&>& SceneManager::sceneUnloaded() { return State().sceneUnloaded; }
Event<Scene&, Scene&>& SceneManager::activeSceneChanged() { return State().activeSceneChanged; }
Event<Scene&>& SceneManager::beforeSceneWakes() { return State().beforeSceneWakes; }

// Runs once per frame in the PlatformPump phase. Listeners called from here may ask for more loads
// and unloads, so both queues are handled in a way that allows them to grow meanwhile.
void SceneManager::Pump() {
  SceneState& state = State();
  ReleaseForGoneScenes(state);

  // Unloads first, in the order asked for; a scene already gone just completes its operation.
  std::vector<SceneUnload> unloads = std::exchange(state.unloads, {});
  // The list was swapped out, so unloads requested by listeners during this loop wait for the next
  // Pump.
  for (SceneUnload& unload : unloads) {
    const std::vector<Scene*> loaded = World::scenes();
    const bool present = std::find(loaded.begin(), loaded.end(), unload.scene) != loaded.end() &&
                         unload.scene->handle() == unload.handle && !unload.scene->isPersistent();
    if (present) {
      World::UnloadScene(*unload.scene);
      ReleaseHeld(state, unload.handle);
      Raise(state.sceneUnloaded, *unload.scene);
      unload.operation.Finish();
    } else {
      unload.operation.Finish("the scene is not loaded");
    }
  }

  // Loads whose file and dependencies are in, highest priority first, then in the order asked.
  std::vector<std::uint64_t> ready;
  for (SceneLoad& load : state.loads) {
    // Failures are ready even when activation is held back, as there is nothing to activate.
    if (!load.error.empty() || (load.content && load.content->hasFailed())) {
      ready.push_back(load.order);
    } else if (load.content && load.content->isReady()) {
      if (load.operation.allowSceneActivation()) {
        ready.push_back(load.order);
      } else {
        load.operation.SetProgress(0.9f);
      }
    } else if (load.content) {
      // Loading fills the first nine tenths and activation the rest: content at 0.5 shows as 0.45.
      load.operation.SetProgress(load.content->progress() * 0.9f);
    }
  }
  // Looks loads up by order number, because iterators into the queue don't survive the erasing and
  // pushing below.
  auto find = [&state](std::uint64_t order) {
    return std::find_if(state.loads.begin(), state.loads.end(),
                        [order](const SceneLoad& each) { return each.order == order; });
  };
  // ready was filled in queue order, so the stable sort keeps that order among equal priorities. A
  // load that isn't ready is not in the list and holds nobody up, whatever its priority.
  std::stable_sort(ready.begin(), ready.end(), [&](std::uint64_t a, std::uint64_t b) {
    return find(a)->operation.priority() > find(b)->operation.priority();
  });
  for (const std::uint64_t order : ready) {
    const auto at = find(order);
    if (at == state.loads.end()) continue;
    // Taken out of the queue before it is activated: a listener that enqueues another load could
    // reallocate the vector under a reference.
    SceneLoad load = std::move(*at);
    state.loads.erase(at);
    if (!load.error.empty()) {
      Fail(load, load.error);
    } else if (load.content->hasFailed()) {
      Fail(load, load.content->error());
    } else {
      Activate(state, load);
    }
  }
}

}  // namespace engine
