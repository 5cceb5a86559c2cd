// Particle simulation per particle: one system holding 1,000, 10,000 or 100,000 live particles
// (long-lived, under gravity), advanced one 1/60 s step per iteration, beside the anchor: the
// same update written as a plain loop over a std::vector of the same records. ns_per_particle
// should stay flat across the counts and close to the anchor's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "bench_engine.h"
#include "engine/core/scene_object.h"
#include "engine/particles/particle_system.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

template <class Body>
void MeasurePerParticle(benchmark::State& state, double particles, Body body) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) body();
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(particles));
  state.counters["ns_per_particle"] =
      elapsed.count() / (static_cast<double>(state.iterations()) * particles);
}

void BM_ParticleSystemAdvance(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  bench::BenchEngine engine;
  engine::SceneObject& object = engine::SceneObject::Create("effect");
  object.SetActive(false);
  auto& system = object.AddComponent<engine::ParticleSystem>();
  system.main().playOnAwake = false;
  system.main().maxParticles = count;
  system.main().startLifetime = 1e6f;
  system.main().startSpeed = 1.0f;
  system.main().gravityModifier = 0.1f;
  system.shape().shapeType = engine::ParticleShapeType::Circle;
  object.SetActive(true);
  system.Emit(count);
  MeasurePerParticle(state, count, [&] {
    system.Advance(kStep);
    benchmark::DoNotOptimize(system.particles().data());
  });
}
BENCHMARK(BM_ParticleSystemAdvance)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// The anchor: lifetime, gravity and motion over a plain vector, nothing else.
void BM_PlainParticleLoop(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<engine::Particle> particles(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    particles[static_cast<std::size_t>(i)].velocity = engine::Vec3(0.001f * i, 1, 0);
    particles[static_cast<std::size_t>(i)].remainingLifetime = 1e6f;
  }
  const engine::Vec3 gravity(0, -0.981f, 0);
  const float dt = static_cast<float>(kStep);
  MeasurePerParticle(state, count, [&] {
    for (engine::Particle& p : particles) {
      p.remainingLifetime -= dt;
      p.velocity += gravity * dt;
      p.position += p.velocity * dt;
    }
    benchmark::DoNotOptimize(particles.data());
  });
}
BENCHMARK(BM_PlainParticleLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
