#pragma once

#include <cstdint>
#include <deque>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/graphics/material.h"
#include "engine/math/vec3.h"
#include "framework/services/core/range_float.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Fx::Fur {

// Sways fur with the movement of a bone: on each physics step the fur shader's "_ForceGlobal"
// becomes the sum of (earlier - current) bone positions over the last framesCount steps, times
// scale, each axis clamped to clampForce. A bone at rest gives no force; a sudden move pushes the
// fur the other way and fades out over framesCount steps.
//
// The fur is drawn by the renderer on the same object (its material instance gets the force).
class ZarnFur : public engine::Behaviour {
  ENGINE_COMPONENT(ZarnFur, "Zarn.Fx.Fur.ZarnFur");

 public:
  static constexpr std::string_view kForceGlobal = "_ForceGlobal";
  // The most steps a record may keep: each step sums every kept position.
  static constexpr std::int32_t kMaxFramesCount = 1000;

  static void Describe(engine::TypeBuilder<ZarnFur>& b);

  // Authoring: logs the alpha of the first vertex colours of the drawn mesh (up to 100), then of
  // up to 100 from the middle of the list on.
  void TestColors() const;

  engine::Ref<engine::Transform> listenBone;
  float scale = 10.0f;
  std::int32_t framesCount = 10;
  Core::RangeFloat clampForce{-10.0f, 10.0f};

 private:
  void Awake();
  void PhysicsStep();
  // Holds a loaded framesCount to kMaxFramesCount, with a logged error.
  void OnAfterDeserialize();

  engine::Ref<engine::Material> _material;
  std::deque<engine::Vec3> _prevPositions;
};

}  // namespace Zarn::Fx::Fur
