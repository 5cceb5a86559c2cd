#pragma once

// Scenes as content. A scene file (*.scene.json, see content_reader.h) is loaded by its path, by
// its name or build index among the project's build scenes (project.json), or by its address in
// the catalog (type "Scene"). A load reads the file on the workers, loads the templates and assets
// it names, and activates the scene in a later frame's platform pump, never inside the call:
//   1. single mode: every object outside the persistent scene is destroyed (disable, routines
//      stopped, destroy callbacks), those scenes are unloaded (sceneUnloaded each) and the new
//      scene becomes the active one (activeSceneChanged);
//   2. the scene's objects are made, asleep; beforeSceneWakes lets the injection container fill
//      them, inactive ones included;
//   3. they wake and are enabled, root by root, depth-first;
//   4. sceneLoaded(scene, mode);
//   5. Start and the first frame's callbacks follow in the same frame's later phases.
// A file that cannot be loaded or made ends its operation with the error (logged), and the scenes
// that were loaded stay as they were. Main thread only.

#include <string>
#include <string_view>

#include "engine/assets/operation_handle.h"
#include "engine/core/event/event.h"

namespace engine {

class AssetReference;
class Engine;
class Scene;

enum class LoadSceneMode : int {
  Single = 0,
  Additive = 1,
  // Reported instead of Single for the scene a development start begins in (StartInScene).
  EditorStart = 4,
};

class SceneManager {
 public:
  // The scene manager of an engine: loads advance in the platform pump after the assets'.
  static void Install(Engine& engine);

  // `scene` is a build scene's name ("Menu") or path ("scenes/Menu.scene.json"), or the path of
  // a scene file under the content folder. LoadScene activates at the next platform pump that
  // has the file; LoadSceneAsync after the assets' load latency.
  static void LoadScene(std::string_view scene, LoadSceneMode mode = LoadSceneMode::Single);
  static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  static OperationHandle LoadSceneAsync(std::string_view scene,
                                        LoadSceneMode mode = LoadSceneMode::Single);
  static OperationHandle LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // By the catalog address the reference names; `activateOnLoad` false holds a ready scene until
  // the operation's allowSceneActivation is set.
  static OperationHandle LoadSceneAsync(const AssetReference& scene,
                                        LoadSceneMode mode = LoadSceneMode::Single,
                                        bool activateOnLoad = true, int priority = 100);
  // Unloads at the next platform pump (sceneUnloaded, then the operation completes).
  static OperationHandle UnloadSceneAsync(Scene& scene);

  // The first build scene, as a run starts; a development start begins in `scene` instead, in
  // editor mode (Application::inEditorMode), as if play had started there in the editor, and
  // reports it with LoadSceneMode::EditorStart.
  static OperationHandle StartFirstScene();
  static OperationHandle StartInScene(std::string_view scene);

  static Scene& GetActiveScene();
  // Makes a loaded scene the active one (activeSceneChanged); false for one that cannot be.
  static bool SetActiveScene(Scene& scene);
  // Loaded scenes, the persistent one not counted.
  static int sceneCount();
  static Scene& GetSceneAt(int index);
  static int sceneCountInBuildSettings();

  static Event<Scene&, LoadSceneMode>& sceneLoaded();
  static Event<Scene&>& sceneUnloaded();
  // (previous active scene, new active scene); in a single-mode load the previous one is already
  // unloaded.
  static Event<Scene&, Scene&>& activeSceneChanged();
  // A loaded scene whose objects exist and have not woken: the injection container's moment.
  static Event<Scene&>& beforeSceneWakes();

  // The platform pump's work.
  static void Pump();
};

}  // namespace engine
