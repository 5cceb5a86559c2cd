/*
 * Awake looks up the canvas, tries to fill its empty camera slot and then subscribes to scene
 * loads, each of which tries again. OnDestroy ends the subscription.
 */
#include "shell/extensions/camera_auto_injector.h"

#include <string>

#include "engine/core/ref.h"
#include "engine/graphics/camera.h"

namespace TuffinWickley {

void CameraAutoInjector::Describe(engine::TypeBuilder<CameraAutoInjector>& b) {
  b.name(std::string(kEngineTypeName));
}

void CameraAutoInjector::Awake() {
  _canvas = engine::Ref<engine::Canvas>(GetComponent<engine::Canvas>());
  InjectCamera();
  engine::SceneManager::sceneLoaded() +=
      engine::Bind(engine::Ref<CameraAutoInjector>(this), &CameraAutoInjector::OnSceneLoaded);
  _listening = true;
}

void CameraAutoInjector::OnDestroy() {
  if (!_listening) return;
  // An equal binding, made from the same object and method, identifies the one added in Awake.
  engine::SceneManager::sceneLoaded() -=
      engine::Bind(engine::Ref<CameraAutoInjector>(this), &CameraAutoInjector::OnSceneLoaded);
  _listening = false;
}

void CameraAutoInjector::OnSceneLoaded(engine::Scene&, engine::LoadSceneMode) { InjectCamera(); }

void CameraAutoInjector::InjectCamera() {
  engine::Canvas* canvas = _canvas.get();
  // A camera that is already set is kept.
  if (canvas != nullptr && canvas->worldCamera() == nullptr) {
    canvas->SetWorldCamera(engine::Camera::main());
  }
}

}  // namespace TuffinWickley
