// Cost of one engine frame over a scene of 1,000 objects with an Update component and 100 running
// routines: the steady state every game frame pays before any game logic.

#include <benchmark/benchmark.h>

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
  engine.Shutdown();
}
BENCHMARK(BM_EngineTick)->Args({1000, 100})->Unit(benchmark::kMicrosecond);

}  // namespace
