// Cost of the promise runtime against a bare C++20 coroutine doing the same work, the cost of
// terminating a chain, and memory over many restarts of a flow owned by a scene object.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <coroutine>
#include <cstddef>
#include <optional>

#include "bench_engine.h"
#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/event/delegate.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/runtime/main_thread_context.h"
#include "framework/async/promise.h"
#include "framework/async/promise_completion_source.h"
#include "framework/async/promise_extension.h"
#include "framework/async/promise_runtime.h"

namespace {

using Zarn::Core::Asyncs::Promise;
using Zarn::Core::Asyncs::PromiseCompletionSource;
using Zarn::Core::Asyncs::PromiseExtension;
using Zarn::Core::Asyncs::PromiseRuntime;

// --- Bare coroutine doing the same work: start eagerly, wait on an event, resume, end ----------

struct BareEvent {
  std::coroutine_handle<> waiter;
  bool set = false;
  void Set() {
    set = true;
    if (waiter) std::exchange(waiter, {}).resume();
  }
  bool await_ready() const { return set; }
  void await_suspend(std::coroutine_handle<> handle) { waiter = handle; }
  void await_resume() const {}
};

struct BareFlow {
  struct promise_type {
    BareFlow get_return_object() { return {}; }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {}
  };
};

BareFlow BareWait(BareEvent* event) { co_await *event; }

void BM_BareCoroutine_CreateAwaitComplete(benchmark::State& state) {
  bench::BenchEngine engine;
  for (auto _ : state) {
    BareEvent event;
    BareWait(&event);
    event.Set();
    benchmark::DoNotOptimize(event.set);
  }
}
BENCHMARK(BM_BareCoroutine_CreateAwaitComplete);

Promise<> PromiseWait(PromiseCompletionSource<> source) { co_await source.promise(); }

void BM_PromiseFlow_CreateAwaitComplete(benchmark::State& state) {
  bench::BenchEngine engine;
  engine::MainThreadContext::Current();
  for (auto _ : state) {
    PromiseCompletionSource<> source;
    const Promise<> flow = PromiseWait(source);
    source.SetResult();
    benchmark::DoNotOptimize(flow.IsCompleted());
  }
}
BENCHMARK(BM_PromiseFlow_CreateAwaitComplete);

// Both of the above in one run, in alternating batches so that both see the same machine state;
// `promise_to_bare_ratio` is how many times slower the promise flow is than the bare coroutine.
void BM_PromiseFlow_RatioToBareCoroutine(benchmark::State& state) {
  bench::BenchEngine engine;
  using Clock = std::chrono::steady_clock;
  constexpr int kBatch = 256;
  engine::MainThreadContext::Current();
  Clock::duration bare{};
  Clock::duration promise{};
  for (auto _ : state) {
    const Clock::time_point bareStart = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      BareEvent event;
      BareWait(&event);
      event.Set();
      benchmark::DoNotOptimize(event.set);
    }
    const Clock::time_point promiseStart = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      PromiseCompletionSource<> source;
      const Promise<> flow = PromiseWait(source);
      source.SetResult();
      benchmark::DoNotOptimize(flow.IsCompleted());
    }
    const Clock::time_point end = Clock::now();
    bare += promiseStart - bareStart;
    promise += end - promiseStart;
  }
  const double runs = static_cast<double>(state.iterations()) * kBatch;
  const double bareNs = std::chrono::duration<double, std::nano>(bare).count();
  const double promiseNs = std::chrono::duration<double, std::nano>(promise).count();
  state.counters["bare_ns_per_flow"] = bareNs / runs;
  state.counters["promise_ns_per_flow"] = promiseNs / runs;
  state.counters["promise_to_bare_ratio"] = bareNs > 0 ? promiseNs / bareNs : 0.0;
}
BENCHMARK(BM_PromiseFlow_RatioToBareCoroutine);

// --- A three-deep chain, terminated from the top ------------------------------------------------

Promise<> Bottom(PromiseCompletionSource<> source) { co_await source.promise(); }
Promise<> Middle(PromiseCompletionSource<> source) { co_await Bottom(source); }
Promise<> Top(PromiseCompletionSource<> source) { co_await Middle(source); }

void BM_ThreeDeepChain_Terminated(benchmark::State& state) {
  bench::BenchEngine engine;
  engine::MainThreadContext::Current();
  for (auto _ : state) {
    std::optional<PromiseCompletionSource<>> source{PromiseCompletionSource<>()};
    const Promise<> top = Top(*source);
    top.Terminate();
    source.reset();  // the marked chain can no longer resume: its frames go at the next safe point
  }
  state.counters["frames_left"] = static_cast<double>(PromiseRuntime::LiveFrameCount());
}
BENCHMARK(BM_ThreeDeepChain_Terminated);

// --- Restarting a flow owned by a scene object ---------------------------------------------------

class Restarter : public engine::Behaviour {
  ENGINE_COMPONENT(Restarter, "Zarn.Bench.Restarter");

 public:
  Promise<> Flow() {
    _tap.emplace();  // each run waits on a fresh source, as game flows do
    return Wait(*_tap);
  }

 private:
  static Promise<> Wait(PromiseCompletionSource<> tap) {
    co_await tap.promise();
    co_await tap.promise();
  }
  std::optional<PromiseCompletionSource<>> _tap;
};

std::size_t HeapInUse() { return mallinfo2().uordblks; }
long PeakRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_OwnedFlow_100000Restarts(benchmark::State& state) {
  bench::BenchEngine engine;
  engine::MainThreadContext::Current();
  for (auto _ : state) {
    state.PauseTiming();
    engine::SceneObject& object = engine::SceneObject::Create("Restarter");
    Restarter& restarter = object.AddComponent<Restarter>();
    const auto factory = engine::Bind(&restarter, &Restarter::Flow);
    PromiseExtension::Promise(object, factory);
    const std::size_t heapBefore = HeapInUse();
    state.ResumeTiming();

    std::size_t heapPeak = heapBefore;
    for (int run = 0; run < 100000; ++run) {
      PromiseExtension::Promise(object, factory);
      if (run % 1000 == 0) heapPeak = std::max(heapPeak, HeapInUse());
    }

    state.PauseTiming();
    state.counters["heap_growth_bytes"] =
        static_cast<double>(HeapInUse()) - static_cast<double>(heapBefore);
    state.counters["heap_peak_over_start_bytes"] = static_cast<double>(heapPeak - heapBefore);
    state.counters["peak_rss_kib"] = static_cast<double>(PeakRssKiB());
    state.counters["frames_alive"] = static_cast<double>(PromiseRuntime::LiveFrameCount());
    engine::World::Reset();
    PromiseRuntime::DestroySuspendedFlows();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OwnedFlow_100000Restarts)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
