#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vec3.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Game::LearnWrite {

// Makes the dots of a stroke (the children of _pointParent) appear one after another as _amount,
// driven by the content's animation, grows from 0 to 1. The dots start hidden (scale zero) and
// each gets back its own scale once reached; a falling amount hides none of them again.
class SplinePathPointBuilderAmount : public engine::Behaviour {
  ENGINE_COMPONENT(SplinePathPointBuilderAmount,
                   "Zarn.Game.LearnWrite.SplinePathPointBuilderAmount");

 public:
  struct Point {
    engine::Vec3 initScale;
    engine::Ref<engine::Transform> pointTransform;
  };

  static void Describe(engine::TypeBuilder<SplinePathPointBuilderAmount>& b);

  void SetAmount(float amount) { _amount = amount; }
  std::int32_t eqIndex() const { return _eqIndex; }

 private:
  void Awake();
  void AfterUpdate();

  float _amount = 0.0f;
  engine::Ref<engine::Transform> _pointParent;
  std::vector<Point> _points;
  std::int32_t _eqIndex = -1;
};

}  // namespace Zarn::Game::LearnWrite
