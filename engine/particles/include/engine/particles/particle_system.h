#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/event/event.h"
#include "engine/core/stable_list.h"
#include "engine/math/vec3.h"
#include "engine/particles/particle.h"
#include "engine/particles/particle_modules.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/random.h"

namespace engine {

// A particle effect: emits particles from its shape and moves them, in the animation phase,
// by the frame's scaled time (or unscaled with useUnscaledTime). A ParticleSystemRenderer on
// the same object draws them.
//
// Playing runs cycles of `duration` seconds: bursts fire when the cycle's time passes theirs,
// and the rate emits in between; a particle emitted inside a frame is already as old as the
// rest of the frame. A looping system starts the next cycle; one that does not loop stops
// emitting at the end of its cycle. The system is playing from Play until it has stopped
// emitting and its last particle has gone: that is when the effect has finished, isPlaying
// turns false and the stop action runs (disable or destroy the object, or raise onStopped).
//
// Random values come from the system's own generator, seeded on each Play from the engine's
// generator (or from randomSeed when useAutoRandomSeed is off), so a seeded engine repeats
// every effect exactly.
//
// Enabling the component with playOnAwake plays it; disabling it (or its object) stops it and
// clears its particles without a stop action. Main thread only.
class ParticleSystem : public Behaviour {
  ENGINE_COMPONENT(ParticleSystem, "Engine.ParticleSystem");

 public:
  ParticleSystem();
  // A copy has the same settings and no particles, and is not playing.
  ParticleSystem(const ParticleSystem& other);
  ~ParticleSystem() override;

  static void Describe(TypeBuilder<ParticleSystem>& b);

  ParticleMainModule& main() { return _main; }
  const ParticleMainModule& main() const { return _main; }
  ParticleEmissionModule& emission() { return _emission; }
  const ParticleEmissionModule& emission() const { return _emission; }
  ParticleShapeModule& shape() { return _shape; }
  const ParticleShapeModule& shape() const { return _shape; }

  bool useAutoRandomSeed() const { return _useAutoRandomSeed; }
  void SetUseAutoRandomSeed(bool automatic) { _useAutoRandomSeed = automatic; }
  std::uint32_t randomSeed() const { return static_cast<std::uint32_t>(_randomSeed); }
  void SetRandomSeed(std::uint32_t seed) { _randomSeed = seed; }

  // `withChildren` also reaches the systems of the active descendants.
  // Starts a new cycle from time 0 unless the system is emitting already.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  // Removes every particle; emission goes on.
  void Clear(bool withChildren = true);
  // Emits now, playing or not (the particles then move as usual).
  void Emit(int count);
  void Emit(const ParticleEmitParams& params, int count);

  bool isPlaying() const { return _playing; }
  bool isEmitting() const { return _emitting; }
  bool isStopped() const { return !_playing; }
  // Playing or still holding particles.
  bool IsAlive(bool withChildren = true) const;
  int particleCount() const { return static_cast<int>(_particles.size()); }
  // Seconds into the current cycle.
  float time() const { return static_cast<float>(_time); }

  // Copies up to out.size() live particles (oldest first) and returns how many.
  int GetParticles(std::span<Particle> out) const;
  // Replaces the live particles (up to maxParticles); those without lifetime left go in the
  // next advance.
  void SetParticles(std::span<const Particle> particles);
  std::span<const Particle> particles() const { return _particles; }

  // Raised when the system stops with the Callback stop action.
  Event<>& onStopped() { return _onStopped; }

  // One step of the simulation by `dt` seconds; the engine's animation phase calls it.
  void Advance(double dt);

 private:
  void OnEnable();
  void OnDisable();

  void PlaySelf();
  void Reseed();
  void StopSelf(ParticleStopBehavior behavior);
  void EmitOne(const ParticleEmitParams* params, double age);
  void EmitDuring(double dt);
  Vec3 Gravity() const;
  void FinishIfDone();
  int Capacity() const;
  template <class Visit>
  void ForSystems(bool withChildren, Visit visit);

  ParticleMainModule _main;
  ParticleEmissionModule _emission;
  ParticleShapeModule _shape;
  bool _useAutoRandomSeed = true;
  std::int64_t _randomSeed = 0;  // a 32-bit seed, kept wider for content fields

  std::vector<Particle> _particles;
  std::vector<bool> _burstFired;  // per burst, in this cycle
  RandomStream _random{0};
  double _time = 0.0;
  double _emitDebt = 0.0;  // the rate's fraction of a particle carried to the next frame
  bool _seeded = false;
  bool _playing = false;
  bool _emitting = false;
  Event<> _onStopped;
  StableListTicket _systemTicket;
};

}  // namespace engine
