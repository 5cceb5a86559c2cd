#pragma once

#include <optional>

#include "engine/math/color.h"
#include "engine/math/vec3.h"

namespace engine {

// One live particle, in its system's simulation space (see ParticleMainModule).
struct Particle {
  Vec3 position;
  Vec3 velocity;  // units per second
  float startLifetime = 0.0f;
  float remainingLifetime = 0.0f;  // seconds; at 0 or below the particle is gone
  float startSize = 1.0f;          // world units across
  Color startColor = Color::white;
  float rotation = 0.0f;  // degrees about the view axis

  bool operator==(const Particle&) const = default;
};

// What Emit may set instead of the system's start values; the rest come from the system. A set
// position replaces the shape's (in the simulation space); the velocity still follows the
// shape's direction unless set too.
struct ParticleEmitParams {
  std::optional<Vec3> position;
  std::optional<Vec3> velocity;
  std::optional<float> startLifetime;
  std::optional<float> startSize;
  std::optional<Color> startColor;
  std::optional<float> rotation;
};

}  // namespace engine
