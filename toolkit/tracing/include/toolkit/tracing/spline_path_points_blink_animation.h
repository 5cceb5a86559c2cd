#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "toolkit/tracing/spline_path_simple_point.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Game::LearnWrite {

// Runs a light along the dots under _pointsParent in a loop, _velocity cycles a second: each time
// the light moves on, the dot it leaves fades out and the dot it reaches fades in.
class SplinePathPointsBlinkAnimation : public engine::Behaviour {
  ENGINE_COMPONENT(SplinePathPointsBlinkAnimation,
                   "Zarn.Game.LearnWrite.SplinePathPointsBlinkAnimation");

 public:
  static void Describe(engine::TypeBuilder<SplinePathPointsBlinkAnimation>& b);

  float amount() const { return _amount; }
  std::int32_t lastIndex() const { return _lastIndex; }
  void SetVelocity(float velocity) { _velocity = velocity; }

 private:
  void Awake();
  void AfterUpdate();

  engine::Ref<engine::Transform> _pointsParent;
  float _velocity = 1.0f;
  float _amount = 0.0f;
  std::vector<engine::Ref<SplinePathSimplePoint>> _points;
  std::int32_t _lastIndex = 0;
  std::int32_t _eqIndex = -1;
};

}  // namespace Zarn::Game::LearnWrite
