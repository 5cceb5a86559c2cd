#pragma once

namespace engine {

class Engine;
class TypeRegistry;

// The particle systems of an engine: the enabled ones advance in the animation phase, in the
// order they were enabled.
class ParticlesModule {
 public:
  // Once per engine (engine::InstallModules does it).
  static void Install(Engine& engine);
};

// Registers Engine.ParticleSystem, Engine.ParticleSystemRenderer and their module records.
void RegisterEngineParticlesTypes(TypeRegistry& registry);

}  // namespace engine
