/*
 * Ties particle simulation to an engine. Install creates the list of live systems and adds a
 * handler that, in each Animation phase, advances the systems on that list by scaled or unscaled
 * frame time, as each one's settings ask.
 */
#include "engine/particles/particles_module.h"

#include <exception>

#include "engine/core/engine_context.h"
#include "engine/core/time.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/reflect/type_registry.h"
#include "particles_state.h"

namespace engine {

namespace {

void AnimationPhase() {
  detail::ParticlesState& state = detail::Particles();
  const double scaled = Time::deltaTime();
  const double unscaled = Time::unscaledDeltaTime();
  state.live.ForEach([&](ParticleSystem* system) {
    if (system->isMarkedForDestroy()) return;
    // Caught per system, so one that throws is logged and the others still advance this frame.
    try {
      system->Advance(system->main().useUnscaledTime ? unscaled : scaled);
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  });
}

}  // namespace

void ParticlesModule::Install(Engine& engine) {
  // Comes before the handler is added, since AnimationPhase looks the list up each time it runs.
  engine.context().Emplace<detail::ParticlesState>();
  engine.AddPhaseHandler(FramePhase::Animation, &AnimationPhase);
}

void RegisterEngineParticlesTypes(TypeRegistry& registry) {
  registry.Register<MinMaxValue>();
  registry.Register<MinMaxColor>();
  registry.Register<ParticleMainModule>();
  registry.Register<ParticleBurst>();
  registry.Register<ParticleEmissionModule>();
  registry.Register<ParticleShapeModule>();
  registry.Register<ParticleSystem>();
  registry.Register<ParticleSystemRenderer>();
}

}  // namespace engine
