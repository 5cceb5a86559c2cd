// Cost of one engine frame over a scene of objects with an Update component and a tenth as many
// running routines (1,000, 10,000 and 100,000 objects): the steady state every game frame pays
// before any game logic. Per object it should stay flat; the anchor is one virtual call on each
// of as many heap objects.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench_engine.h"
#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/loop/app.h"
#include "engine/loop/engine.h"

namespace {

class Counter : public engine::Behaviour {
  ENGINE_COMPONENT(Counter, "Bench.Counter");

 public:
  long ticks = 0;

 private:
  void Update() { ++ticks; }
};

class Waiter : public engine::Behaviour {
  ENGINE_COMPONENT(Waiter, "Bench.Waiter");

 public:
  long wakes = 0;

 private:
  void Start() { StartRoutine(WaitForever()); }

  engine::Routine WaitForever() {
    while (true) {
      co_await engine::Wait::NextFrame();
      ++wakes;
    }
  }
};

struct Ticking {
  virtual ~Ticking() = default;
  virtual void Tick() = 0;
};
struct Ticker final : Ticking {
  long ticks = 0;
  void Tick() override { ++ticks; }
};

void BM_Anchor_VirtualCallOnHeapObjects(benchmark::State& state) {
  std::vector<std::unique_ptr<Ticking>> items;
  for (std::int64_t i = 0; i < state.range(0); ++i) items.push_back(std::make_unique<Ticker>());
  for (auto _ : state) {
    for (const auto& item : items) item->Tick();
    benchmark::ClobberMemory();
  }
  state.counters["per_object"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(items.size()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Anchor_VirtualCallOnHeapObjects)->Arg(1100)->Arg(11000)->Arg(110000);

void BM_EngineTick(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const int routines = static_cast<int>(state.range(1));
  bench::BenchEngine engine;
  for (int i = 0; i < objects; ++i) {
    engine::SceneObject::Create("Counter").AddComponent<Counter>();
  }
  for (int i = 0; i < routines; ++i) {
    engine::SceneObject::Create("Waiter").AddComponent<Waiter>();
  }
  const double dt = engine::App::frameTime();
  engine.Tick(dt);  // runs the Start calls, so the loop below measures the steady state

  for (auto _ : state) {
    engine.Tick(dt);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["per_object"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * (objects + routines),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  engine.Shutdown();
}
BENCHMARK(BM_EngineTick)
    ->Args({1000, 100})
    ->Args({10000, 1000})
    ->Args({100000, 10000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
