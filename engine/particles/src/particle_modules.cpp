/*
 * Turns the min and max settings into concrete start values, and lists the fields of each settings
 * struct for the type builder. The particle system calls Evaluate as it emits, passing its own
 * generator, so the number of draws taken here is part of what a seed reproduces. No value is
 * range-checked here; limits are applied where the particle system uses a setting.
 */
#include "engine/particles/particle_modules.h"

#include "engine/runtime/random.h"

namespace engine {

float MinMaxValue::Evaluate(RandomStream& random) const {
  // Turning a constant into a range adds a draw, which shifts every later random value of the same
  // seed.
  return isConstant() ? min : random.Range(min, max);
}

Color MinMaxColor::Evaluate(RandomStream& random) const {
  // One fraction serves all channels, so the result stays on the line between the two colours:
  // 0.25 between black and white is a dark grey, never a stray hue.
  return isConstant() ? min : Color::LerpUnclamped(min, max, random.Value());
}

void MinMaxValue::Describe(TypeBuilder<MinMaxValue>& b) {
  b.name("Engine.MinMaxValue").field("min", &MinMaxValue::min).field("max", &MinMaxValue::max);
}

void MinMaxColor::Describe(TypeBuilder<MinMaxColor>& b) {
  b.name("Engine.MinMaxColor").field("min", &MinMaxColor::min).field("max", &MinMaxColor::max);
}

void ParticleMainModule::Describe(TypeBuilder<ParticleMainModule>& b) {
  // The described names are strings separate from the C++ members, so renaming a member leaves its
  // described name as it was.
  b.name("Engine.ParticleMainModule")
      .field("duration", &ParticleMainModule::duration)
      .field("looping", &ParticleMainModule::looping)
      .field("startLifetime", &ParticleMainModule::startLifetime)
      .field("startSpeed", &ParticleMainModule::startSpeed)
      .field("startSize", &ParticleMainModule::startSize)
      .field("startRotation", &ParticleMainModule::startRotation)
      .field("startColor", &ParticleMainModule::startColor)
      .field("gravityModifier", &ParticleMainModule::gravityModifier)
      .field("simulationSpace", &ParticleMainModule::simulationSpace)
      .field("playOnAwake", &ParticleMainModule::playOnAwake)
      .field("stopAction", &ParticleMainModule::stopAction)
      .field("maxParticles", &ParticleMainModule::maxParticles)
      .field("useUnscaledTime", &ParticleMainModule::useUnscaledTime);
}

void ParticleBurst::Describe(TypeBuilder<ParticleBurst>& b) {
  b.name("Engine.ParticleBurst")
      .field("time", &ParticleBurst::time)
      .field("count", &ParticleBurst::count);
}

void ParticleEmissionModule::Describe(TypeBuilder<ParticleEmissionModule>& b) {
  b.name("Engine.ParticleEmissionModule")
      .field("enabled", &ParticleEmissionModule::enabled)
      .field("rateOverTime", &ParticleEmissionModule::rateOverTime)
      .field("bursts", &ParticleEmissionModule::bursts);
}

void ParticleShapeModule::Describe(TypeBuilder<ParticleShapeModule>& b) {
  b.name("Engine.ParticleShapeModule")
      .field("enabled", &ParticleShapeModule::enabled)
      .field("shapeType", &ParticleShapeModule::shapeType)
      .field("radius", &ParticleShapeModule::radius)
      .field("angle", &ParticleShapeModule::angle)
      .field("scale", &ParticleShapeModule::scale);
}

}  // namespace engine
