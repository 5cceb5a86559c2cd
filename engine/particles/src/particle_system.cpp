/*
 * Simulates particle effects. Advance moves the live particles and drops the expired ones, then
 * emits what falls due in the same span, then checks whether the effect has finished. _emitting
 * covers the running cycles, while _playing lasts until the last particle has gone too. Particles
 * from cycles and from Emit share one list and one path, EmitOne. Draws come from _random in a
 * fixed order, so adding, removing or reordering one changes what a given seed produces. Systems
 * are in the engine's live list only while enabled.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/destroy.h"
#include "engine/core/engine_context.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "particles_state.h"

namespace engine {

namespace {

constexpr double kTimeEpsilon = 1e-9;   // as the engine's clocks compare
constexpr double kMinDuration = 0.05;   // shorter cycles would loop without end inside a frame
constexpr int kMaxCyclesPerFrame = 64;  // the frame's time is bounded anyway; this is a backstop
constexpr float kGravity = -9.81f;

struct ShapeSample {
  Vec3 position;
  Vec3 direction;
};

// Draws a start position and direction in the system's own space. The number of draws depends on
// the shape: none when disabled, one for Point and Cone, two for Circle, three for Box.
ShapeSample SampleShape(const ParticleShapeModule& shape, RandomStream& random) {
  ShapeSample sample{Vec3::zero, Vec3::up};
  if (!shape.enabled) return sample;
  const float radius = std::max(shape.radius, 0.0f);
  switch (shape.shapeType) {
    case ParticleShapeType::Point: {
      const float angle = random.Range(0.0f, 360.0f) * Mathf::Deg2Rad;
      sample.direction = {std::cos(angle), std::sin(angle), 0.0f};
      break;
    }
    case ParticleShapeType::Circle: {
      const float angle = random.Range(0.0f, 360.0f) * Mathf::Deg2Rad;
      // A draw of 0.25 lands at half the radius, and the disc inside that holds a quarter of the
      // area.
      const float distance = radius * std::sqrt(random.Value());  // even over the disc's area
      sample.direction = {std::cos(angle), std::sin(angle), 0.0f};
      sample.position = sample.direction * distance;
      break;
    }
    case ParticleShapeType::Box:
      // Braces evaluate left to right, so x, y and z take their draws in that order; function
      // arguments in parentheses would not promise it. The unit box spans -0.5 to 0.5, so a scale
      // of 4 gives -2 to 2.
      sample.position = {random.Value() - 0.5f, random.Value() - 0.5f, random.Value() - 0.5f};
      break;
    case ParticleShapeType::Cone: {
      // The further out on the base, the more the particle leans outwards, up to the angle.
      const float across = random.Range(-1.0f, 1.0f);
      // With across 0.5, radius 1 and angle 25, the particle starts at x 0.5 and leans 12.5
      // degrees, a direction of about (0.216, 0.976).
      const float lean = across * shape.angle * Mathf::Deg2Rad;
      sample.position = {across * radius, 0.0f, 0.0f};
      sample.direction = {std::sin(lean), std::cos(lean), 0.0f};
      break;
    }
  }
  // Only the position is stretched; the direction keeps its unit length, so scale does not alter
  // the speed.
  sample.position = Vec3::Scale(sample.position, shape.scale);
  return sample;
}

// Updates the velocity before the position, so the move already uses the new velocity: from rest,
// 0.1 s at -9.81 gives -0.981 and a drop of 0.0981.
inline void Step(Particle& particle, float dt, Vec3 gravity) {
  particle.remainingLifetime -= dt;
  particle.velocity += gravity * dt;
  particle.position += particle.velocity * dt;
}

}  // namespace

namespace detail {

// Returns null when no engine is current or it has no particle state, which lets teardown code run
// late; Particles below is for callers that need the state.
ParticlesState* FindParticles() noexcept {
  EngineContext* context = EngineContext::Current();
  return context != nullptr ? context->Find<ParticlesState>() : nullptr;
}

ParticlesState& Particles() { return EngineContext::Required().Get<ParticlesState>(); }

}  // namespace detail

ParticleSystem::ParticleSystem() = default;

// Only the settings are copied. The live-list ticket, generator, particles and onStopped listeners
// start fresh, so the copy joins the list through its own OnEnable.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Behaviour(other),
      _main(other._main),
      _emission(other._emission),
      _shape(other._shape),
      _useAutoRandomSeed(other._useAutoRandomSeed),
      _randomSeed(other._randomSeed) {}

ParticleSystem::~ParticleSystem() {
  if (detail::ParticlesState* state = detail::FindParticles()) state->live.Remove(_systemTicket);
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& b) {
  b.name("Engine.ParticleSystem")
      .field("main", &ParticleSystem::_main)
      .field("emission", &ParticleSystem::_emission)
      .field("shape", &ParticleSystem::_shape)
      .field("useAutoRandomSeed", &ParticleSystem::_useAutoRandomSeed)
      .field("randomSeed", &ParticleSystem::_randomSeed);
}

void ParticleSystem::OnEnable() {
  detail::ParticlesState& state = detail::Particles();
  if (!state.live.Contains(_systemTicket)) _systemTicket = state.live.Add(this);
  if (_main.playOnAwake) PlaySelf();
}

// Resets the flags directly instead of going through StopSelf, which is how the stop action is
// avoided.
void ParticleSystem::OnDisable() {
  if (detail::ParticlesState* state = detail::FindParticles()) state->live.Remove(_systemTicket);
  _particles.clear();
  _playing = false;
  _emitting = false;
}

template <class Visit>
void ParticleSystem::ForSystems(bool withChildren, Visit visit) {
  // This system is visited directly, even if its object is inactive, and skipped below because the
  // search can return it again.
  visit(*this);
  if (!withChildren) return;
  for (ParticleSystem* system : sceneObject().GetComponentsInChildren<ParticleSystem>(false)) {
    if (system != this) visit(*system);
  }
}

void ParticleSystem::Play(bool withChildren) {
  ForSystems(withChildren, [](ParticleSystem& system) { system.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  ForSystems(withChildren, [behavior](ParticleSystem& system) { system.StopSelf(behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSystems(withChildren, [](ParticleSystem& system) { system._particles.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (_playing || !_particles.empty()) return true;
  if (!withChildren) return false;
  for (const ParticleSystem* system :
       sceneObject().GetComponentsInChildren<ParticleSystem>(false)) {
    if (system != this && (system->_playing || !system->_particles.empty())) return true;
  }
  return false;
}

void ParticleSystem::PlaySelf() {
  // A system that has stopped emitting but still holds particles gets past this check: it starts a
  // new cycle and the old particles live on.
  if (_emitting || !isActiveAndEnabled()) return;
  Reseed();
  _time = 0.0;
  _emitDebt = 0.0;
  _burstFired.assign(_emission.bursts.size(), false);
  _playing = true;
  _emitting = true;
}

void ParticleSystem::Reseed() {
  // A fixed seed takes nothing from the global generator, so such a system does not shift the
  // values others get.
  _random.Seed(_useAutoRandomSeed ? Random::Global().NextUInt() : randomSeed());
  _seeded = true;
}

void ParticleSystem::StopSelf(ParticleStopBehavior behavior) {
  _emitting = false;
  if (behavior == ParticleStopBehavior::StopEmittingAndClear) _particles.clear();
  FinishIfDone();
}

void ParticleSystem::FinishIfDone() {
  // Particles emitted by hand while the system is not playing end quietly here, without a stop
  // action.
  if (!_playing || _emitting || !_particles.empty()) return;
  // Cleared before the action runs, so a listener may call Play again and a nested call returns at
  // the check above.
  _playing = false;
  switch (_main.stopAction) {
    case ParticleStopAction::None:
      break;
    case ParticleStopAction::Disable:
      sceneObject().SetActive(false);
      break;
    case ParticleStopAction::Destroy:
      Destroy(sceneObject());
      break;
    case ParticleStopAction::Callback:
      _onStopped.Invoke();
      break;
  }
}

Vec3 ParticleSystem::Gravity() const {
  const Vec3 down(0.0f, kGravity * _main.gravityModifier, 0.0f);
  // World particles take gravity as it is. For local ones it is turned into the object's space,
  // which depends on the current rotation, so callers ask for it afresh.
  if (_main.simulationSpace == ParticleSimulationSpace::World || down.y == 0.0f) return down;
  return transform().InverseTransformDirection(down);  // down the world, in the local space
}

int ParticleSystem::Capacity() const {
  // A negative maximum becomes 0. Lowering the maximum removes no live particles; it only holds
  // back new ones.
  return std::clamp(_main.maxParticles, 0, ParticleMainModule::kMaxParticlesLimit);
}

void ParticleSystem::Emit(int count) { Emit(ParticleEmitParams{}, count); }

void ParticleSystem::Emit(const ParticleEmitParams& params, int count) {
  count = std::min(count, Capacity());
  // Without a Play the generator would still hold its initial seed. Later calls continue the same
  // stream rather than restarting it.
  if (count > 0 && !_seeded) Reseed();
  for (int i = 0; i < count; ++i) EmitOne(&params, 0.0);
}

// Builds one particle that left the shape `age` seconds ago. A start value given in params skips
// its draw, but the shape and the speed are drawn even when position and velocity are given.
void ParticleSystem::EmitOne(const ParticleEmitParams* params, double age) {
  if (static_cast<int>(_particles.size()) >= Capacity()) return;
  const bool world = _main.simulationSpace == ParticleSimulationSpace::World;
  const ShapeSample shape = SampleShape(_shape, _random);
  Particle particle;
  particle.startLifetime = params != nullptr && params->startLifetime
                               ? *params->startLifetime
                               : _main.startLifetime.Evaluate(_random);
  const float speed = _main.startSpeed.Evaluate(_random);
  particle.startSize = params != nullptr && params->startSize ? *params->startSize
                                                              : _main.startSize.Evaluate(_random);
  particle.rotation = params != nullptr && params->rotation ? *params->rotation
                                                            : _main.startRotation.Evaluate(_random);
  particle.startColor = params != nullptr && params->startColor
                            ? *params->startColor
                            : _main.startColor.Evaluate(_random);
  particle.remainingLifetime = particle.startLifetime;
  if (params != nullptr && params->position) {
    particle.position = *params->position;
  } else {
    particle.position = world ? transform().TransformPoint(shape.position) : shape.position;
  }
  if (params != nullptr && params->velocity) {
    particle.velocity = *params->velocity;
  } else {
    const Vec3 direction =
        world ? transform().TransformDirection(shape.direction) : shape.direction;
    particle.velocity = direction * speed;
  }
  // Moves the particle on from its moment of emission to the end of the frame, so a frame's
  // particles do not bunch up at the shape.
  if (age > 0.0) Step(particle, static_cast<float>(age), Gravity());
  // A particle whose whole life fitted into that age is never added.
  if (particle.remainingLifetime <= 0.0f) return;
  _particles.push_back(particle);
}

void ParticleSystem::EmitDuring(double dt) {
  if (!_emission.enabled) {
    // Nothing leaves the shape, but the cycle's clock still runs out.
    _time += dt;
    if (_time + kTimeEpsilon >= std::max<double>(_main.duration, kMinDuration)) {
      if (_main.looping) {
        // Keeps the overshoot: with a duration of 5, a time of 5.2 becomes 0.2.
        _time = std::fmod(_time, std::max<double>(_main.duration, kMinDuration));
      } else {
        _emitting = false;
      }
    }
    return;
  }
  const double duration = std::max<double>(_main.duration, kMinDuration);
  // Bursts added during a cycle start as not fired; the flags go by index.
  if (_burstFired.size() != _emission.bursts.size()) _burstFired.resize(_emission.bursts.size());
  const std::size_t bursts =
      std::min<std::size_t>(_emission.bursts.size(), ParticleEmissionModule::kMaxBursts);
  // As with Emit, no burst or step emits more than the system holds, and a full system takes no
  // draws and adds nothing, so the loops stop there: a count from content as large as an int
  // would otherwise spin for seconds.
  const int capacity = Capacity();
  const auto full = [&] { return static_cast<int>(_particles.size()) >= capacity; };
  double elapsed = 0.0;  // into this frame
  // Splits the frame at cycle ends: a 0.12 s frame over a 0.05 s cycle runs steps of 0.05, 0.05
  // and 0.02.
  for (int cycles = 0; _emitting && elapsed < dt && cycles < kMaxCyclesPerFrame;) {
    const double step = std::min(dt - elapsed, duration - _time);
    const double start = _time;
    const double end = _time + step;
    for (std::size_t i = 0; i < bursts; ++i) {
      const ParticleBurst& burst = _emission.bursts[i];
      // The flag keeps a burst on the border between two steps from firing twice. A burst set
      // later than the cycle's length never fires.
      if (_burstFired[i] || burst.time > end + kTimeEpsilon || burst.time > duration) continue;
      _burstFired[i] = true;
      // In a 0.1 s frame starting at 0.95, a burst at 1.0 happens 0.05 s in, so its particles are
      // 0.05 s old. A burst time already past counts as the start of the step.
      const double age = dt - (elapsed + std::max(0.0, burst.time - start));
      const int count = std::min(burst.count, capacity);
      for (int n = 0; n < count && !full(); ++n) EmitOne(nullptr, age);
    }
    const double rate = std::max(0.0f, _emission.rateOverTime.Evaluate(_random));
    // At 10 per second, a 1/60 s step adds about 0.167, so a particle falls due on every sixth
    // step.
    _emitDebt += rate * step;
    // A rate times frames of 1/60 s adds up to a hair under a whole particle: count it whole.
    const int due =
        static_cast<int>(std::min(std::floor(_emitDebt + 1e-6), static_cast<double>(capacity)));
    _emitDebt -= due;
    for (int n = 0; n < due && !full(); ++n) {
      // Three particles in a 0.1 s step leave at 0.025, 0.05 and 0.075, clear of both ends and
      // oldest first.
      const double at = step * (n + 1) / (due + 1);  // spread over the step
      EmitOne(nullptr, dt - (elapsed + at));
    }
    elapsed += step;
    _time = end;
    // The tolerance ends a cycle that rounding left just short, rather than running a sliver of a
    // step. The emission debt carries over into the next cycle.
    if (_time + kTimeEpsilon >= duration) {
      if (_main.looping) {
        _time = 0.0;
        std::fill(_burstFired.begin(), _burstFired.end(), false);
        ++cycles;
      } else {
        _time = duration;
        _emitting = false;
      }
    }
  }
}

void ParticleSystem::Advance(double dt) {
  // Written as a negated test so that NaN also counts as 0. A zero step moves and emits nothing,
  // yet expired particles are still removed and the end is still checked.
  if (!(dt > 0.0) || !std::isfinite(dt)) dt = 0.0;
  if (!_particles.empty()) {
    const Vec3 gravity = Gravity();
    const float step = static_cast<float>(dt);
    // Existing particles move before new ones are emitted, because EmitOne has already aged the
    // new ones and they must not be stepped twice.
    for (Particle& particle : _particles) Step(particle, step, gravity);
    std::erase_if(_particles, [](const Particle& p) { return !(p.remainingLifetime > 0.0f); });
  }
  if (_emitting) EmitDuring(dt);
  FinishIfDone();
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
  // The list is in order of age because emission appends and removal keeps the order.
  const std::size_t count = std::min(out.size(), _particles.size());
  std::copy_n(_particles.begin(), count, out.begin());
  return static_cast<int>(count);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
  // Extra particles past the capacity are dropped from the end of the input. The playing and
  // emitting flags stay as they were.
  const std::size_t count = std::min(particles.size(), static_cast<std::size_t>(Capacity()));
  _particles.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace engine
