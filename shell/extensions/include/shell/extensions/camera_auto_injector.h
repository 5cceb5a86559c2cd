#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"

namespace TuffinWickley {

// Gives the canvas on its object the main camera when it has none: when the object wakes, and
// again after every scene load for as long as the component lives (a persistent canvas meets the
// cameras of each new scene).
class CameraAutoInjector final : public engine::Behaviour {
  ENGINE_COMPONENT(CameraAutoInjector, "TuffinWickley.CameraAutoInjector");

 public:
  static void Describe(engine::TypeBuilder<CameraAutoInjector>& b);

  CameraAutoInjector() = default;
  // A copy takes its own object's canvas when it wakes.
  CameraAutoInjector(const CameraAutoInjector& other) : engine::Behaviour(other) {}

 private:
  void Awake();
  void OnDestroy();
  void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
  void InjectCamera();

  engine::Ref<engine::Canvas> _canvas;
  bool _listening = false;
};

}  // namespace TuffinWickley
