// Flows that wait a frame at a time on the global timeline, as minigame flows do, against a plain
// frame loop that resumes as many bare suspended coroutines. Reported per flow and frame, at
// 1,000, 10,000 and 100,000 flows: the cost of a frame, the heap a waiting flow takes and the heap
// allocations a frame makes.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "allocation_counter.h"
#include "bare_coroutine.h"
#include "bench_engine.h"
#include "framework/async/promise.h"
#include "framework/async/promise_runtime.h"
#include "framework/async/timeline.h"

namespace {

using Zarn::Core::Asyncs::Promise;
using Zarn::Core::Asyncs::PromiseRuntime;
using Zarn::Core::Asyncs::Timeline;

constexpr double kFrame = 1.0 / 60.0;

// Heap in use, the allocator's own mappings of large blocks included.
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// --- The anchor: bare coroutines resumed once a frame by a plain loop ---------------------------

struct FrameWaiters {
  std::vector<std::coroutine_handle<>> waiting;
  std::vector<std::coroutine_handle<>> resuming;

  void RunFrame() {
    resuming.swap(waiting);
    for (const std::coroutine_handle<> handle : resuming) handle.resume();
    resuming.clear();
  }
  ~FrameWaiters() {
    for (const std::coroutine_handle<> handle : waiting) handle.destroy();
  }
};

struct BareSkipFrame {
  FrameWaiters* waiters;
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<> handle) const { waiters->waiting.push_back(handle); }
  void await_resume() const {}
};

bench::BareFlow BareSkipForever(FrameWaiters* waiters, std::uint64_t* resumes) {
  for (;;) {
    co_await BareSkipFrame{waiters};
    ++*resumes;
  }
}

// --- Flows on the global timeline ----------------------------------------------------------------

Promise<> SkipForever(std::uint64_t* resumes) {
  for (;;) {
    co_await Timeline::SkipFrame();
    ++*resumes;
  }
}

void BM_SkipFrameFlows_PerFlowAndFrame(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto flows = static_cast<std::size_t>(state.range(0));
  bench::BenchEngine engine;
  engine.Tick(kFrame);  // the timeline's object exists before the flows are counted

  std::uint64_t resumes = 0;
  const std::size_t heapBefore = HeapInUse();
  for (std::size_t i = 0; i < flows; ++i) SkipForever(&resumes);  // kept by their waits
  engine.Tick(kFrame);  // every flow has been resumed once and waits again
  const std::size_t heapAfter = HeapInUse();

  FrameWaiters bare;
  std::uint64_t bareResumes = 0;
  const std::size_t bareHeapBefore = HeapInUse();
  for (std::size_t i = 0; i < flows; ++i) BareSkipForever(&bare, &bareResumes);
  bare.RunFrame();
  const std::size_t bareHeapAfter = HeapInUse();

  Clock::duration timeline{};
  Clock::duration plain{};
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const bench::AllocationScope counted;
    engine.Tick(kFrame);
    allocations += counted.Count();
    const Clock::time_point middle = Clock::now();
    bare.RunFrame();
    plain += Clock::now() - middle;
    timeline += middle - start;
  }
  const double items = static_cast<double>(state.iterations()) * static_cast<double>(flows);
  const double timelineNs = std::chrono::duration<double, std::nano>(timeline).count();
  const double plainNs = std::chrono::duration<double, std::nano>(plain).count();
  state.counters["timeline_ns_per_flow_frame"] = timelineNs / items;
  state.counters["bare_ns_per_coroutine_frame"] = plainNs / items;
  state.counters["timeline_to_bare_ratio"] = plainNs > 0 ? timelineNs / plainNs : 0.0;
  state.counters["allocations_per_flow_frame"] = static_cast<double>(allocations) / items;
  state.counters["bytes_per_waiting_flow"] =
      (static_cast<double>(heapAfter) - static_cast<double>(heapBefore)) /
      static_cast<double>(flows);
  state.counters["bytes_per_bare_coroutine"] =
      (static_cast<double>(bareHeapAfter) - static_cast<double>(bareHeapBefore)) /
      static_cast<double>(flows);
  state.counters["resumed"] = resumes == bareResumes ? 1.0 : 0.0;
  state.counters["live_flows"] = static_cast<double>(PromiseRuntime::LiveFrameCount());
}
BENCHMARK(BM_SkipFrameFlows_PerFlowAndFrame)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
