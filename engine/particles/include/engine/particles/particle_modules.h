#pragma once

// The settings of a particle system, by concern: the main module (start values, timing, space
// and what happens at the end), emission (rate and bursts) and the shape particles leave from.

#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec3.h"
#include "engine/reflect/type_builder.h"

namespace engine {

class RandomStream;

// A value that is either one constant (min == max) or drawn between two.
struct MinMaxValue {
  float min = 0.0f;
  float max = 0.0f;

  constexpr MinMaxValue() = default;
  constexpr MinMaxValue(float constant) : min(constant), max(constant) {}  // NOLINT: a constant
  constexpr MinMaxValue(float low, float high) : min(low), max(high) {}

  bool isConstant() const { return min == max; }
  // Takes one draw from `random` only when the value is a range.
  float Evaluate(RandomStream& random) const;

  bool operator==(const MinMaxValue&) const = default;
  static void Describe(TypeBuilder<MinMaxValue>& b);
};

// One colour, or a colour drawn between two (each channel by one shared fraction).
struct MinMaxColor {
  Color min = Color::white;
  Color max = Color::white;

  MinMaxColor() = default;
  MinMaxColor(Color constant) : min(constant), max(constant) {}  // NOLINT: a constant
  MinMaxColor(Color low, Color high) : min(low), max(high) {}

  bool isConstant() const { return min == max; }
  Color Evaluate(RandomStream& random) const;

  bool operator==(const MinMaxColor&) const = default;
  static void Describe(TypeBuilder<MinMaxColor>& b);
};

// Local: particles live in the system's own space and move with its object. World: they are
// placed in the world when emitted and stay there.
enum class ParticleSimulationSpace : std::uint8_t { Local, World };

// What the system does once it has stopped and its last particle has gone.
enum class ParticleStopAction : std::uint8_t { None, Disable, Destroy, Callback };

enum class ParticleStopBehavior : std::uint8_t { StopEmittingAndClear, StopEmitting };

struct ParticleMainModule {
  // Particle counts are capped here whatever maxParticles says.
  static constexpr int kMaxParticlesLimit = 1'000'000;

  float duration = 5.0f;  // seconds of one cycle of emission
  bool looping = true;
  MinMaxValue startLifetime = 5.0f;
  MinMaxValue startSpeed = 5.0f;
  MinMaxValue startSize = 1.0f;
  MinMaxValue startRotation = 0.0f;  // degrees
  MinMaxColor startColor = Color::white;
  float gravityModifier = 0.0f;  // times 9.81 units per second squared, down the world's y
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  bool playOnAwake = true;
  ParticleStopAction stopAction = ParticleStopAction::None;
  int maxParticles = 1000;
  bool useUnscaledTime = false;

  static void Describe(TypeBuilder<ParticleMainModule>& b);
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into the cycle
  int count = 30;

  bool operator==(const ParticleBurst&) const = default;
  static void Describe(TypeBuilder<ParticleBurst>& b);
};

struct ParticleEmissionModule {
  // Bursts past this are ignored.
  static constexpr int kMaxBursts = 64;

  bool enabled = true;
  MinMaxValue rateOverTime = 10.0f;  // particles per second, drawn once per frame
  std::vector<ParticleBurst> bursts;

  static void Describe(TypeBuilder<ParticleEmissionModule>& b);
};

// Where particles start and which way they go, in the system's space before `scale`:
//   Point   at the centre, in a random direction of the xy plane
//   Circle  anywhere in a disc of `radius`, away from the centre
//   Box     anywhere in the box `scale` (centred), up the y axis
//   Cone    from a base `radius` wide along x, up the y axis spread by up to `angle` degrees
// Without the shape module they start at the centre and go up the y axis.
enum class ParticleShapeType : std::uint8_t { Point, Circle, Box, Cone };

struct ParticleShapeModule {
  bool enabled = true;
  ParticleShapeType shapeType = ParticleShapeType::Cone;
  float radius = 1.0f;
  float angle = 25.0f;
  Vec3 scale = Vec3::one;  // stretches positions (the box's size)

  static void Describe(TypeBuilder<ParticleShapeModule>& b);
};

}  // namespace engine
