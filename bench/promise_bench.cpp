// Cost of the promise runtime against a bare C++20 coroutine doing the same work (also beside
// many other live flows, with its heap allocations counted), the memory of a live flow, the cost
// of terminating a chain, and memory over many restarts of a flow owned by a scene object.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <coroutine>
#include <cstddef>
#include <optional>
#include <vector>

#include "allocation_counter.h"
#include "bare_coroutine.h"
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

// Heap in use, the allocator's own mappings of large blocks included.
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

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

bench::BareFlow BareWait(BareEvent* event) { co_await *event; }

void BareRoundTrip() {
  BareEvent event;
  BareWait(&event);
  event.Set();
  benchmark::DoNotOptimize(event.set);
}

void BM_BareCoroutine_CreateAwaitComplete(benchmark::State& state) {
  bench::BenchEngine engine;
  for (auto _ : state) BareRoundTrip();
}
BENCHMARK(BM_BareCoroutine_CreateAwaitComplete);

Promise<> PromiseWait(PromiseCompletionSource<> source) { co_await source.promise(); }

void PromiseRoundTrip() {
  PromiseCompletionSource<> source;
  const Promise<> flow = PromiseWait(source);
  source.SetResult();
  benchmark::DoNotOptimize(flow.IsCompleted());
}

void BM_PromiseFlow_CreateAwaitComplete(benchmark::State& state) {
  bench::BenchEngine engine;
  engine::MainThreadContext::Current();
  for (auto _ : state) PromiseRoundTrip();
}
BENCHMARK(BM_PromiseFlow_CreateAwaitComplete);

// Both round trips timed in alternating batches of one benchmark run, so that both see the same
// machine state.
class AlternatingBatches {
 public:
  static constexpr int kBatch = 256;

  void Run() {
    Run([](auto promiseBatch) { promiseBatch(); });
  }
  // One batch of each; `aroundPromises` is handed the promise batch to run (inside an allocation
  // count, say).
  template <class Around>
  void Run(Around&& aroundPromises) {
    const Clock::time_point bareStart = Clock::now();
    for (int i = 0; i < kBatch; ++i) BareRoundTrip();
    const Clock::time_point promiseStart = Clock::now();
    aroundPromises([] {
      for (int i = 0; i < kBatch; ++i) PromiseRoundTrip();
    });
    const Clock::time_point end = Clock::now();
    _bare += promiseStart - bareStart;
    _promise += end - promiseStart;
  }

  // `promise_to_bare_ratio` is how many times slower the promise flow is than the bare coroutine.
  void Report(benchmark::State& state) const {
    const double bareNs = std::chrono::duration<double, std::nano>(_bare).count();
    const double promiseNs = std::chrono::duration<double, std::nano>(_promise).count();
    state.counters["bare_ns_per_flow"] = bareNs / RoundTrips(state);
    state.counters["promise_ns_per_flow"] = promiseNs / RoundTrips(state);
    state.counters["promise_to_bare_ratio"] = bareNs > 0 ? promiseNs / bareNs : 0.0;
  }
  static double RoundTrips(const benchmark::State& state) {
    return static_cast<double>(state.iterations()) * kBatch;
  }

 private:
  using Clock = std::chrono::steady_clock;
  Clock::duration _bare{};
  Clock::duration _promise{};
};

// Both of the above in one run, in alternating batches so that both see the same machine state;
// `promise_to_bare_ratio` is how many times slower the promise flow is than the bare coroutine.
void BM_PromiseFlow_RatioToBareCoroutine(benchmark::State& state) {
  bench::BenchEngine engine;
  engine::MainThreadContext::Current();
  AlternatingBatches batches;
  for (auto _ : state) batches.Run();
  batches.Report(state);
}
BENCHMARK(BM_PromiseFlow_RatioToBareCoroutine);

// The round trip beside `others` flows that each wait on a source of their own (the game keeps
// hundreds of flows alive at once), in batches alternating with the bare coroutine anchor. Also
// reported: heap allocations per round trip, and the heap a live flow on its own source takes.
void BM_PromiseRoundTrip_BesideLiveFlows(benchmark::State& state) {
  bench::BenchEngine engine;
  const auto others = static_cast<std::size_t>(state.range(0));
  const std::size_t heapBefore = HeapInUse();
  std::vector<PromiseCompletionSource<>> sources(others);
  std::vector<Promise<>> flows;
  flows.reserve(others);
  for (const PromiseCompletionSource<>& source : sources) flows.push_back(PromiseWait(source));
  const std::size_t heapAfter = HeapInUse();

  AlternatingBatches batches;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    batches.Run([&](auto promiseBatch) {
      const bench::AllocationScope counted;
      promiseBatch();
      allocations += counted.Count();
    });
  }
  batches.Report(state);
  state.counters["allocations_per_round_trip"] =
      static_cast<double>(allocations) / AlternatingBatches::RoundTrips(state);
  state.counters["live_flows"] = static_cast<double>(PromiseRuntime::LiveFrameCount());
  if (others > 0) {
    state.counters["bytes_per_live_flow_on_own_source"] =
        (static_cast<double>(heapAfter) - static_cast<double>(heapBefore)) /
        static_cast<double>(others);
  }
}
BENCHMARK(BM_PromiseRoundTrip_BesideLiveFlows)->Arg(0)->Arg(10000)->Arg(100000);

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
