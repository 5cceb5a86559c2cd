#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/graphics/camera.h"
#include "engine/math/vec2.h"
#include "engine/reflect/fwd.h"
#include "framework/services/core/range_float.h"

namespace Zarn::Core {

// Fits the view of the orthographic camera on its object to the screen's shape after every
// frame: the orthographic size goes from the range's min at the tall reference aspect (4:3 and
// narrower) to its max at the wide one (16:9 and wider), linearly between.
class WorldOrthoCameraScale : public engine::Behaviour {
  ENGINE_COMPONENT(WorldOrthoCameraScale, "Zarn.Core.WorldOrthoCameraScale");

 public:
  WorldOrthoCameraScale() = default;
  // A copy finds its own object's camera.
  WorldOrthoCameraScale(const WorldOrthoCameraScale& other)
      : engine::Behaviour(other),
        _referenceHeightAspect(other._referenceHeightAspect),
        _referenceWidthAspect(other._referenceWidthAspect),
        _orthographicSizeRange(other._orthographicSizeRange),
        _maxRect(other._maxRect) {}

  static void Describe(engine::TypeBuilder<WorldOrthoCameraScale>& b);

  void Apply(engine::Camera& worldCamera) const;

  engine::Vec2 _referenceHeightAspect{4.0f, 3.0f};
  engine::Vec2 _referenceWidthAspect{16.0f, 9.0f};
  // Runs downwards: the tall screens' size first.
  RangeFloat _orthographicSizeRange{10.24f, 7.68f};
  // The safe area authors keep the scene inside (width, height); the game does not read it.
  engine::Vec2 _maxRect{40.5f, 20.5f};

 private:
  void Awake();
  void AfterUpdate();

  // Found when loaded (a missing camera is logged then, not every frame).
  engine::Ref<engine::Camera> _camera;
};

}  // namespace Zarn::Core
