// What it costs to make, deactivate and destroy engine objects, and to kill tweens by target, at
// three sizes. Each object holds one component with an Update, so it sits in the update list.
// Counters are per object; a per-object cost that grows with the count is a fault. The anchor is
// a plain vector of heap objects made and freed the same number of times in the same run.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_engine.h"
#include "engine/core/behaviour.h"
#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"

namespace {

class Ticker : public engine::Behaviour {
  ENGINE_COMPONENT(Ticker, "Bench.Ticker");

 public:
  int ticks = 0;

 private:
  void Update() { ++ticks; }
};

std::vector<engine::SceneObject*> MakeObjects(int count) {
  std::vector<engine::SceneObject*> objects;
  objects.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    engine::SceneObject& object = engine::SceneObject::Create("Ticker");
    object.AddComponent<Ticker>();
    objects.push_back(&object);
  }
  return objects;
}

void PerObject(benchmark::State& state) {
  state.counters["per_object"] =
      benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Anchor_VectorOfHeapObjects(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    std::vector<std::unique_ptr<int>> items;
    items.reserve(count);
    for (std::size_t i = 0; i < count; ++i) items.push_back(std::make_unique<int>(1));
    benchmark::DoNotOptimize(items.data());
    while (!items.empty()) items.pop_back();
  }
  PerObject(state);
}
BENCHMARK(BM_Anchor_VectorOfHeapObjects)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_CreateObjects(benchmark::State& state) {
  bench::BenchEngine engine;
  for (auto _ : state) {
    benchmark::DoNotOptimize(MakeObjects(static_cast<int>(state.range(0))).data());
    state.PauseTiming();
    engine::World::Reset();
    state.ResumeTiming();
  }
  PerObject(state);
}
BENCHMARK(BM_CreateObjects)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DeactivateObjects(benchmark::State& state) {
  bench::BenchEngine engine;
  for (auto _ : state) {
    state.PauseTiming();
    const auto objects = MakeObjects(static_cast<int>(state.range(0)));
    engine.Tick(1.0 / 60.0);  // the components start and join the update list
    state.ResumeTiming();
    for (engine::SceneObject* object : objects) object->SetActive(false);
    state.PauseTiming();
    engine::World::Reset();
    state.ResumeTiming();
  }
  PerObject(state);
}
BENCHMARK(BM_DeactivateObjects)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DestroyObjects(benchmark::State& state) {
  bench::BenchEngine engine;
  for (auto _ : state) {
    state.PauseTiming();
    const auto objects = MakeObjects(static_cast<int>(state.range(0)));
    engine.Tick(1.0 / 60.0);
    state.ResumeTiming();
    for (engine::SceneObject* object : objects) engine::DestroyNow(*object);
  }
  PerObject(state);
}
BENCHMARK(BM_DestroyObjects)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Each object in turn is switched off and on again, as a pool hands its objects out again, then
// one frame runs: each comes back into the update list behind newer ones.
void BM_ReactivateObjects(benchmark::State& state) {
  bench::BenchEngine engine;
  for (auto _ : state) {
    state.PauseTiming();
    const auto objects = MakeObjects(static_cast<int>(state.range(0)));
    engine.Tick(1.0 / 60.0);
    state.ResumeTiming();
    for (engine::SceneObject* object : objects) {
      object->SetActive(false);
      object->SetActive(true);
    }
    engine.Tick(1.0 / 60.0);
    state.PauseTiming();
    engine::World::Reset();
    state.ResumeTiming();
  }
  PerObject(state);
}
BENCHMARK(BM_ReactivateObjects)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One KillTarget per target, each target with one running tween.
void BM_KillTweensByTarget(benchmark::State& state) {
  bench::BenchEngine engine;
  for (auto _ : state) {
    state.PauseTiming();
    const auto objects = MakeObjects(static_cast<int>(state.range(0)));
    for (engine::SceneObject* object : objects) {
      engine::TweenMove(object->transform(), {1.0f, 0.0f, 0.0f}, 10.0);
    }
    state.ResumeTiming();
    for (engine::SceneObject* object : objects) engine::Tweens::KillTarget(object->transform());
    state.PauseTiming();
    engine::World::Reset();
    state.ResumeTiming();
  }
  PerObject(state);
}
BENCHMARK(BM_KillTweensByTarget)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
