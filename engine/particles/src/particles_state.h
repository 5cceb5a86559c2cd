#pragma once

#include "engine/core/stable_list.h"

namespace engine {
class ParticleSystem;
}

namespace engine::detail {

// The enabled particle systems of one engine, in the order they were enabled.
struct ParticlesState {
  StableList<ParticleSystem*> live;
};

ParticlesState* FindParticles() noexcept;
ParticlesState& Particles();

}  // namespace engine::detail
