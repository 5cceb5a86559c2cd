// Taking 3D colliders out of the world, at three sizes: every collider is destroyed at once, one
// DestroyNow each, in the order they were made. The colliders sit apart, so no contact ends; the
// per-collider time should stay flat. The anchor frees as many heap objects from a vector, front
// first, each leaving by swap-and-pop.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_engine.h"
#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics3d/sphere_collider3d.h"

namespace {

void PerCollider(benchmark::State& state) {
  state.counters["per_collider"] =
      benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Anchor_SwapAndPopHeapObjects(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::unique_ptr<int>> items;
    items.reserve(count);
    for (std::size_t i = 0; i < count; ++i) items.push_back(std::make_unique<int>(1));
    state.ResumeTiming();
    while (!items.empty()) {
      items.front() = std::move(items.back());
      items.pop_back();
    }
    benchmark::DoNotOptimize(items.data());
  }
  PerCollider(state);
}
BENCHMARK(BM_Anchor_SwapAndPopHeapObjects)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_Physics3DDestroyColliders(benchmark::State& state) {
  bench::BenchEngine engine;
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<engine::SceneObject*> objects;
    objects.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      engine::SceneObject& object = engine::SceneObject::Create("sphere");
      object.transform().SetPosition({3.0f * static_cast<float>(i), 0, 0});
      object.AddComponent<engine::SphereCollider3D>().SetIsTrigger(true);
      objects.push_back(&object);
    }
    state.ResumeTiming();
    for (engine::SceneObject* object : objects) engine::DestroyNow(*object);
    state.PauseTiming();
    engine::World::Reset();
    state.ResumeTiming();
  }
  PerCollider(state);
}
BENCHMARK(BM_Physics3DDestroyColliders)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
