// Cost of one engine frame over a scene of objects with an Update component and a tenth as many
// running routines (1,000, 10,000 and 100,000 objects): the steady state every game frame pays
// before any game logic. Per object it should stay flat. The two halves are measured alone too,
// each beside an anchor that touches the same bytes per object in the same layout:
// - the Update walk beside a loop over records the size of the update list's entries, each
//   calling through a function pointer into an object the size of the component, laid side by
//   side as the engine lays components, that bumps its last field;
// - the routines beside bare coroutines, resumed in order, each bumping a field of its object;
// - the whole frame beside both anchors run together with the same mix.
// Where engine and anchor rise together from 10,000 to 100,000 the rise is the memory hierarchy
// (100,000 objects no longer fit the caches), not the engine. The first anchor is one virtual
// call on each of as many small heap objects.

#include <benchmark/benchmark.h>

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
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

void PerObject(benchmark::State& state, std::int64_t objects) {
  state.counters["per_object"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(objects),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The update list's entry as the walk reads it (sort key, component, callback, ticket, live
// flag: 40 bytes) and a body the size of Counter whose last field the call bumps.
struct Body {
  std::byte head[sizeof(Counter) - sizeof(long)];
  long ticks;
};
static_assert(sizeof(Body) == sizeof(Counter));
struct Record {
  int order;
  std::uint64_t serial;
  Body* body;
  void (*call)(Body&);
  std::uint32_t ticket;
  bool live;
};
static_assert(sizeof(Record) == 40);

void Bump(Body& body) { ++body.ticks; }

// Bodies laid side by side, each called through its record in order, as the Update walk does.
class CallWalk {
 public:
  explicit CallWalk(std::size_t count) : _bodies(count) {
    void (*call)(Body&) = &Bump;
    benchmark::DoNotOptimize(call);  // a real indirect call, as the walk makes
    _records.reserve(count);
    for (std::size_t i = 0; i < count; ++i) _records.push_back({0, i, &_bodies[i], call, 0, true});
  }
  void Run() const {
    for (const Record& record : _records) {
      if (record.live) record.call(*record.body);
    }
  }

 private:
  std::vector<Body> _bodies;
  std::vector<Record> _records;
};

// A coroutine with nothing around it, resumed by hand.
struct BareCoroutine {
  struct promise_type {
    BareCoroutine get_return_object() {
      return {std::coroutine_handle<promise_type>::from_promise(*this)};
    }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    std::suspend_always final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() const noexcept { std::terminate(); }
  };
  std::coroutine_handle<promise_type> handle;
};

BareCoroutine BumpEachResume(Body* body) {
  while (true) {
    co_await std::suspend_always{};
    ++body->ticks;
  }
}

// Bare coroutines resumed in order, each bumping its body, as the routines are.
class CoroutineRound {
 public:
  explicit CoroutineRound(std::size_t count) : _bodies(count) {
    for (Body& body : _bodies) _handles.push_back(BumpEachResume(&body).handle);
  }
  ~CoroutineRound() {
    for (const auto handle : _handles) handle.destroy();
  }
  CoroutineRound(const CoroutineRound&) = delete;
  CoroutineRound& operator=(const CoroutineRound&) = delete;
  void Run() const {
    for (const auto handle : _handles) handle.resume();
  }

 private:
  std::vector<Body> _bodies;
  std::vector<std::coroutine_handle<BareCoroutine::promise_type>> _handles;
};

// One anchor over range(0) objects.
template <class Anchor>
void RunAnchor(benchmark::State& state) {
  const Anchor anchor(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    anchor.Run();
    benchmark::ClobberMemory();
  }
  PerObject(state, state.range(0));
}

void BM_Anchor_CallOnEngineLayout(benchmark::State& state) { RunAnchor<CallWalk>(state); }
BENCHMARK(BM_Anchor_CallOnEngineLayout)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_Anchor_BareCoroutines(benchmark::State& state) { RunAnchor<CoroutineRound>(state); }
BENCHMARK(BM_Anchor_BareCoroutines)->Arg(1000)->Arg(10000)->Arg(100000);

// Both anchors at once with BM_EngineTick's mix, so the two working sets share the caches.
void BM_Anchor_EngineTickMix(benchmark::State& state) {
  const CallWalk walk(static_cast<std::size_t>(state.range(0)));
  const CoroutineRound round(static_cast<std::size_t>(state.range(1)));
  for (auto _ : state) {
    walk.Run();
    round.Run();
    benchmark::ClobberMemory();
  }
  PerObject(state, state.range(0) + state.range(1));
}
BENCHMARK(BM_Anchor_EngineTickMix)->Args({1000, 100})->Args({10000, 1000})->Args({100000, 10000});

// `counters` objects with an Update component, then `waiters` with a routine waiting a frame.
void TickSteadyState(benchmark::State& state, int counters, int waiters) {
  bench::BenchEngine engine;
  for (int i = 0; i < counters; ++i) {
    engine::SceneObject::Create("Counter").AddComponent<Counter>();
  }
  for (int i = 0; i < waiters; ++i) {
    engine::SceneObject::Create("Waiter").AddComponent<Waiter>();
  }
  const double dt = engine::App::frameTime();
  engine.Tick(dt);  // runs the Start calls, so the loop below measures the steady state
  for (auto _ : state) {
    engine.Tick(dt);
  }
  state.counters["frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  PerObject(state, counters + waiters);
  engine.Shutdown();
}

void BM_EngineTickUpdates(benchmark::State& state) {
  TickSteadyState(state, static_cast<int>(state.range(0)), 0);
}
BENCHMARK(BM_EngineTickUpdates)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_EngineTickRoutines(benchmark::State& state) {
  TickSteadyState(state, 0, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_EngineTickRoutines)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_EngineTick(benchmark::State& state) {
  TickSteadyState(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
BENCHMARK(BM_EngineTick)
    ->Args({1000, 100})
    ->Args({10000, 1000})
    ->Args({100000, 10000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
