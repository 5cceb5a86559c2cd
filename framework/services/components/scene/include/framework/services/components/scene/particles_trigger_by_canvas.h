#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/graphics/renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/reflect/fwd.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"

namespace Zarn::Core {

// Particles inside a UI follow what the UI shows: after every frame they stop (and are cleared)
// while an enclosing canvas is disabled or an enclosing canvas group is faded to the cut-off or
// below, and play again once all are shown. With `_blendMaterial` they play at any alpha and
// take the groups' alpha into their renderers' colour instead.
class ParticlesTriggerByCanvas : public engine::Behaviour {
  ENGINE_COMPONENT(ParticlesTriggerByCanvas, "Zarn.Core.ParticlesTriggerByCanvas");

 public:
  static void Describe(engine::TypeBuilder<ParticlesTriggerByCanvas>& b);
  ParticlesTriggerByCanvas() = default;
  // A copy keeps the settings only: it gathers its own particles and canvases and starts with
  // its particles off, like any new trigger.
  ParticlesTriggerByCanvas(const ParticlesTriggerByCanvas& other)
      : engine::Behaviour(other),
        _alphaCutOff(other._alphaCutOff),
        _blendMaterial(other._blendMaterial),
        _colorPropertyName(other._colorPropertyName) {}

  float _alphaCutOff = 0.5f;
  bool _blendMaterial = false;
  std::string _colorPropertyName = "_Color";

 private:
  void Awake();
  void OnDisable();
  void AfterUpdate();
  void SetParticlesEnabled(bool value);

  engine::Ref<engine::ParticleSystem> _particleSystem;
  std::vector<engine::Ref<engine::Renderer>> _renderers;
  std::vector<engine::Ref<engine::Canvas>> _parentCanvases;
  std::vector<engine::Ref<engine::CanvasGroup>> _parentGroups;
  bool _isValid = false;
  bool _areParticlesEnabled = false;
};

}  // namespace Zarn::Core
