#pragma once

#include <functional>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/particles/particle_system.h"
#include "engine/testing/test_engine.h"

namespace engine::test {

class ParticlesTest : public engine::testing::TestEngine {
 protected:
  // A system set up by `configure` before its object becomes active (so play-on-awake sees
  // the settings), as a root or under `parent`.
  ParticleSystem& MakeSystem(const std::function<void(ParticleSystem&)>& configure,
                             SceneObject* parent = nullptr, const std::string& name = "effect");
};

}  // namespace engine::test
