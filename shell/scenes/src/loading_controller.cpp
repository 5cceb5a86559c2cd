/*
 * Changes scenes behind a loading screen, as a routine that runs frame by frame. `LoadScene`
 * starts `LoadRequests`, which runs `LoadSceneRoutine` for the first request and then for whatever
 * request is waiting in `_pendingRequest`. Asset loading runs in separate promise flows, and the
 * routine learns of their end through two flags that `FlagLowering` lowers. Scenes that load
 * outside the routine arrive through `OnSceneLoaded`, which prepares only the first scene and
 * development starts. `Initialize` has to run first, since it collects the screens and subscribes
 * to scene loads.
 */
#include "shell/scenes/loading_controller.h"

#include <exception>
#include <functional>
#include <sstream>
#include <string>
#include <utility>

#include "engine/core/event/delegate.h"
#include "engine/core/log_context.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "framework/async/promise_extension.h"
#include "framework/async/timeline.h"
#include "shell/debugging/debugging_controller.h"

namespace TuffinWickley::Controllers {
namespace {

using UI::Loading::LoadingScreen;
using UI::Windows::Window;
using Zarn::Core::Asyncs::Promise;
using Zarn::Core::Asyncs::PromiseExtension;

constexpr std::string_view kSender = "LoadingController";
// The progress a development start's screen is given: the scene is there already.
constexpr float kEditorStartProgress = 100.0f;
constexpr float kEditorStartDelay = 0.1f;
// The longest pause before the hide that content may ask for: a longer one would keep the child
// behind the screen for nothing, and a pause past any end would never let the screen go.
constexpr float kMaxInterval = 10.0f;

// Goes on at once when the condition holds, otherwise tests it once per frame.
engine::Routine WaitFor(std::function<bool()> condition) {
  // The first test saves a frame when there is nothing to wait for. The condition is moved only
  // after that call, so it is still whole when tested.
  if (!condition()) co_await engine::Wait::Until(std::move(condition));
}

std::string ScreenTypeText(LoadingControllerBase::LoadingScreenType type) {
  return std::to_string(static_cast<int>(type));
}

// Call this only from inside a catch block: the text comes from the exception being handled at
// that moment.
template <class T>
void LogFailure(const engine::Ref<T>& failed, std::string_view what) {
  engine::Log::Error(std::string(kSender) + ": " + failed.Describe() + " " + std::string(what) +
                         ": " + engine::ExceptionMessage(std::current_exception()),
                     engine::LogContextOf(failed));
}

}  // namespace

// Lowers one of the controller's flags when it goes: when the flow that raised it ends, fails
// or is terminated, so a waiting load always goes on.
class LoadingController::FlagLowering {
 public:
  // The pointer to member lets one class serve both the window flag and the scene flag.
  FlagLowering(LoadingController& controller, bool LoadingController::*flag)
      : _controller(&controller), _flag(flag) {}
  // A copy would lower the flag a second time, perhaps while the flow is still running.
  FlagLowering(const FlagLowering&) = delete;
  FlagLowering& operator=(const FlagLowering&) = delete;
  ~FlagLowering() {
    // The controller may be gone before the flow ends, so it is reached through a reference that
    // is tested first.
    if (LoadingController* controller = _controller.get()) controller->*_flag = false;
  }

 private:
  engine::Ref<LoadingController> _controller;
  bool LoadingController::*_flag;
};

void LoadingController::Describe(engine::TypeBuilder<LoadingController>& b) {
  // The fields are set by content; the scenes configuration arrives through injection instead.
  b.name(std::string(kEngineTypeName))
      .base<LoadingControllerBase>()
      .field("_interval", &LoadingController::_interval)
      .field("_emptyScene", &LoadingController::_emptyScene)
      .field("_defaultLoadingScreenType", &LoadingController::_defaultLoadingScreenType)
      .field("_audioController", &LoadingController::_audioController)
      .inject("InjectConfigs", &LoadingController::InjectConfigs);
}

void LoadingController::InjectConfigs(Configs::Common::ScenesConfig& scenesConfig) {
  _scenesConfig = engine::Ref<Configs::Common::ScenesConfig>(&scenesConfig);
}

void LoadingController::Initialize() {
  // Written as a negated range so that NaN is caught too, since every comparison with it is false.
  // For example 12 becomes 10, while -1 and NaN become 0.
  if (!(_interval >= 0.0f && _interval <= kMaxInterval)) {
    const float bounded = _interval > kMaxInterval ? kMaxInterval : 0.0f;
    std::ostringstream message;
    message << kSender << ": the pause before the hide, " << _interval << " s, is outside 0 to "
            << kMaxInterval << " s; " << bounded << " s is used";
    engine::Log::Error(message.str(), engine::LogContextOf(*this));
    _interval = bounded;
  }
  // Emptied first so that a repeated call does not list a screen twice.
  _loadingScreens.clear();
  for (LoadingScreen* screen : sceneObject().GetComponentsInChildren<LoadingScreen>(true)) {
    _loadingScreens.emplace_back(screen);
  }
  // `_listening` keeps a repeated call from subscribing again, which would start the asset loading
  // twice for one scene.
  if (!_listening) {
    engine::SceneManager::sceneLoaded() +=
        engine::Bind(engine::Ref<LoadingController>(this), &LoadingController::OnSceneLoaded);
    _listening = true;
  }
}

void LoadingController::OnDestroy() {
  if (!_listening) return;
  // Must name the same object and method as the subscription in `Initialize`, so that this one is
  // removed.
  engine::SceneManager::sceneLoaded() -=
      engine::Bind(engine::Ref<LoadingController>(this), &LoadingController::OnSceneLoaded);
  _listening = false;
}

void LoadingController::LoadScene(const engine::AssetReference& sceneReference) {
  LoadScene(sceneReference, _defaultLoadingScreenType);
}

void LoadingController::LoadScene(const engine::AssetReference& sceneReference,
                                  LoadingScreenType screenType) {
  if (_isLoading) {
    Debugging::DebuggingController::Log(
        kSender, "a scene is loading; '" + sceneReference.address() +
                     "' loads when it has finished" +
                     (_pendingRequest ? ", in place of '" + _pendingRequest->scene.address() + "'"
                                      : std::string()));
    // There is one place for a waiting request, not a queue. If B and then C are asked for while A
    // loads, C replaces B and loads after A.
    _pendingRequest = Request{sceneReference, screenType};
    return;
  }
  StartRoutine(LoadRequests(Request{sceneReference, screenType}));
}

LoadingScreen* LoadingController::GetLoadingScreen(LoadingScreenType type) const {
  for (const engine::Ref<LoadingScreen>& screen : _loadingScreens) {
    // An empty reference is passed over, so the search goes on to the next screen of that type.
    if (LoadingScreen* found = screen.get(); found != nullptr && found->Type() == type)
      return found;
  }
  return nullptr;
}

engine::Routine LoadingController::LoadRequests(Request first) {
  // Ends the load however the routine ends: finished, or stopped with the controller's object.
  struct Running {
    engine::Ref<LoadingController> controller;
    ~Running() {
      if (LoadingController* stopped = controller.get()) {
        stopped->_isLoading = false;
        stopped->_pendingRequest.reset();
      }
    }
  };
  _isLoading = true;
  // Lives in the routine's own frame, so it is destroyed even when the routine is stopped at a
  // wait. Without it `_isLoading` could stay true, and each later request would only be stored.
  const Running running{engine::Ref<LoadingController>(this)};
  std::optional<Request> next = std::move(first);
  while (next) {
    co_await LoadSceneRoutine(std::move(*next));
    // Takes the waiting request and empties its place in one step, so a request made during the
    // next load is kept for the pass after it.
    next = std::exchange(_pendingRequest, std::nullopt);
  }
}

engine::Routine LoadingController::LoadSceneRoutine(Request request) {
  // The result is not awaited, so the load does not wait for the voice line.
  if (AudioControllerBase* audio = _audioController.get()) audio->StopAsync();
  SetLoadingCompleted(false);
  OnSceneLoadingStarted.Invoke();

  // The screen is looked up once and held for the whole load, so the one that was shown is also
  // the one that is hidden.
  const engine::Ref<LoadingScreen> screen(GetLoadingScreen(request.screenType));
  if (screen) {
    screen->Show();
  } else {
    engine::Log::Error(std::string(kSender) + ": no loading screen of type " +
                       ScreenTypeText(request.screenType) + "; '" + request.scene.address() +
                       "' loads uncovered");
  }
  ReleaseCurrentAssets();
  // The scene that is left stays loaded until the screen covers it. Without a screen the condition
  // holds at once.
  co_await WaitFor([screen] { return !screen || screen->IsShowed(); });

  engine::OperationHandle empty = engine::SceneManager::LoadSceneAsync(
      std::string_view(_emptyScene.ScenePath()), engine::LoadSceneMode::Single);
  co_await empty;

  // The target by its address; one that cannot be loaded gives way to the menu scene, once.
  engine::AssetReference target = request.scene;
  bool menuTried = false;
  // Runs at most twice: if the target fails, the menu scene is tried, and if that fails too,
  // `menuTried` ends the loop. A request for the menu scene itself gets a single try.
  for (;;) {
    engine::OperationHandle loading =
        engine::SceneManager::LoadSceneAsync(target, engine::LoadSceneMode::Single, true, 100);
    // Polled frame by frame rather than awaited, so that the screen can follow the progress.
    while (!loading.isDone()) {
      if (screen) screen->UpdateView(loading.progress());
      co_await engine::Wait::NextFrame();
    }
    if (loading.error().empty()) break;
    const Configs::Common::ScenesConfig* scenes = _scenesConfig.get();
    const engine::AssetReference* menu =
        scenes != nullptr ? &scenes->MenuSceneReference() : nullptr;
    // The menu scene must be known, have a valid key and differ from the scene that has just
    // failed; otherwise the second try could not help.
    const bool canFallBack =
        !menuTried && menu != nullptr && menu->RuntimeKeyIsValid() && !(target == *menu);
    engine::Log::Error(std::string(kSender) + ": scene '" + target.address() +
                       "' could not be loaded (" + loading.error() + "); " +
                       (canFallBack ? "the menu scene '" + menu->address() + "' loads instead"
                                    : std::string("the game stays on the empty scene")));
    if (!canFallBack) break;
    target = *menu;
    menuTried = true;
  }
  // Also reached when no scene could be loaded, so that the remaining steps still run and the
  // screen can hide.
  if (screen) screen->LoadingCompleted();
  SetLoadingCompleted(true);

  FindCurrentWindows();
  // Raised before the flow starts. If the flow ended at once, raising the flag afterwards would
  // leave it up, and the wait below would not end.
  _loadingWindowAssets = true;
  PromiseExtension::Promise(sceneObject(),
                            engine::Bind(this, &LoadingController::LoadWindowAssets));
  co_await WaitFor([this] { return !_loadingWindowAssets; });

  // Looked up only after the windows have finished, as loading them takes frames in which objects
  // may come and go.
  FindCurrentSceneController();
  if (_currentSceneController) {
    _loadingSceneAssets = true;
    PromiseExtension::Promise(sceneObject(),
                              engine::Bind(this, &LoadingController::LoadSceneAssets));
    co_await WaitFor([this] { return !_loadingSceneAssets; });
  }

  co_await engine::Wait::SecondsRealtime(_interval);
  // Both conditions must hold at the same test. A scene that is not ready can therefore keep the
  // screen up well beyond `_interval`.
  co_await WaitFor(
      [this, screen] { return LoadingScreenCanBeHided() && (!screen || !screen->IsAnimating()); });
  if (screen) screen->Hide();
  // `_isLoading` is still true during this frame, so a request made right after the hide waits its
  // turn.
  co_await engine::Wait::NextFrame();
}

void LoadingController::ReleaseCurrentAssets() {
  // The list is taken out before the calls, so these windows are not released again by a later
  // call.
  const std::vector<engine::Ref<Window>> windows = std::exchange(_currentWindows, {});
  for (const engine::Ref<Window>& each : windows) {
    if (Window* window = each.get()) {
      // The try stands inside the loop, so one window that fails does not keep the others from
      // releasing their assets.
      try {
        window->ReleaseAssets();
      } catch (...) {
        LogFailure(each, "failed to release its assets");
      }
    }
  }
  const engine::Ref<SceneControllerBase> controller = std::exchange(_currentSceneController, {});
  if (SceneControllerBase* current = controller.get()) {
    try {
      current->ReleaseAssets();
    } catch (...) {
      LogFailure(controller, "failed to release its assets");
    }
  }
}

void LoadingController::FindCurrentWindows() {
  _currentWindows.clear();
  for (Window* window : engine::World::FindAll<Window>(true)) _currentWindows.emplace_back(window);
}

void LoadingController::FindCurrentSceneController() {
  const std::vector<SceneControllerBase*> found = engine::World::FindAll<SceneControllerBase>(true);
  // When there are several controllers, only the first found is loaded and initialized; with none,
  // the reference is empty and the caller skips that step.
  _currentSceneController =
      engine::Ref<SceneControllerBase>(found.empty() ? nullptr : found.front());
}

Promise<> LoadingController::LoadWindowAssets() {
  const FlagLowering lowers(*this, &LoadingController::_loadingWindowAssets);
  // Works on a copy, because `_currentWindows` may be replaced while this flow is suspended at a
  // `co_await`.
  const std::vector<engine::Ref<Window>> windows = _currentWindows;
  for (const engine::Ref<Window>& each : windows) {
    // Resolved only when its turn comes, so a window destroyed during an earlier window's load is
    // skipped.
    Window* window = each.get();
    if (window == nullptr) continue;
    try {
      co_await window->LoadAssetsAsync();
    } catch (...) {
      LogFailure(each, "failed to load its assets");
    }
  }
}

Promise<> LoadingController::LoadSceneAssets() {
  const FlagLowering lowers(*this, &LoadingController::_loadingSceneAssets);
  const engine::Ref<SceneControllerBase> controller = _currentSceneController;
  // Returning here still lowers the flag, through `lowers`.
  if (!controller) co_return;
  try {
    co_await controller->LoadAssetsAsync();
    // Tested again because the controller may have been destroyed while its assets loaded.
    // `Initialize` stays inside the try, so its failure is logged and does not stop the load.
    if (SceneControllerBase* loaded = controller.get()) loaded->Initialize();
  } catch (...) {
    LogFailure(controller, "failed to load its assets or to initialize");
  }
}

void LoadingController::OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode) {
  if (_isLoading) return;  // the routine's own loads
  // A development start at build index 3 goes this way, and one at index 0 takes the branch below.
  // Another scene loaded outside the routine, in a different mode, matches neither and is left
  // alone.
  if (mode == engine::LoadSceneMode::EditorStart && scene.buildIndex() != 0) {
    bool holdsController = false;
    for (engine::SceneObject* root : scene.GetRootObjects()) {
      holdsController = holdsController || root->GetComponentInChildren<SceneControllerBase>(true);
    }
    if (holdsController) {
      PromiseExtension::Promise(sceneObject(),
                                engine::Bind(this, &LoadingController::LoadAssetsEditor));
    }
  } else if (scene.buildIndex() == 0) {
    PromiseExtension::Promise(sceneObject(),
                              engine::Bind(this, &LoadingController::LoadAssetsInitialization));
  }
}

Promise<> LoadingController::LoadAssetsInitialization() {
  // Records the windows as well as preparing the load, so the next change of scene knows which
  // ones to release.
  FindCurrentWindows();
  co_await LoadWindowAssets();
}

Promise<> LoadingController::LoadAssetsEditor() {
  const engine::Ref<LoadingScreen> screen(GetLoadingScreen(_defaultLoadingScreenType));
  if (screen) {
    screen->Show();
    screen->UpdateView(kEditorStartProgress);
  }
  co_await Zarn::Core::Asyncs::Timeline::Delay(kEditorStartDelay);
  FindCurrentWindows();
  co_await LoadWindowAssets();
  FindCurrentSceneController();
  // Awaited directly, unlike in `LoadSceneRoutine`, so the two loading flags play no part in the
  // order here.
  if (_currentSceneController) co_await LoadSceneAssets();
  if (screen) screen->Hide();
}

}  // namespace TuffinWickley::Controllers
