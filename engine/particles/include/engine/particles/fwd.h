/*
 * Declares the particle types without defining them, for headers that only need pointers or
 * references; each enum repeats its underlying type, which must match the definition.
 */
#pragma once

#include <cstdint>

namespace engine {

struct Particle;
struct ParticleEmitParams;
struct ParticleBurst;
struct MinMaxValue;
struct MinMaxColor;
struct ParticleMainModule;
struct ParticleEmissionModule;
struct ParticleShapeModule;
enum class ParticleSimulationSpace : std::uint8_t;
enum class ParticleStopAction : std::uint8_t;
enum class ParticleStopBehavior : std::uint8_t;
enum class ParticleShapeType : std::uint8_t;
class ParticleSystem;
class ParticleSystemRenderer;
class ParticlesModule;

}  // namespace engine
