// Cost of one planner pass with 200 live chains: chains whose running step is a long timer (the
// planner's own bookkeeping plus one state update each) and voice lines whose step watches an
// audio source that is still playing (the game's real load on the planner). And the cost per chain
// of ending 200, 2,000 and 20,000 chains in one pass (many voice lines and tweens ending
// together), beside a plain loop that calls and drops as many callbacks.

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "bench_engine.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/loop/engine.h"
#include "framework/async/bridges/audio/audio_extensions.h"
#include "framework/async/internal/planner_synchronization_context.h"
#include "framework/async/planner.h"

namespace {

using Zarn::Core::Asyncs::AsyncState;
using Zarn::Core::Asyncs::AudioExtensions;
using Zarn::Core::Asyncs::Planner;

constexpr int kLiveChains = 200;

void BM_PlannerPass_200TimerChains(benchmark::State& state) {
  bench::BenchEngine engine;
  std::vector<std::shared_ptr<AsyncState>> chains;
  for (int i = 0; i < kLiveChains; ++i) chains.push_back(Planner::Chain()->AddTimeout(1.0e9f));
  Planner::Context().Update();  // the steps start in the first pass
  for (auto _ : state) {
    Planner::Context().Update();
  }
  state.counters["chains"] = static_cast<double>(Planner::Context().ChainCount());
  state.SetItemsProcessed(state.iterations() * kLiveChains);
  engine.Shutdown();
}
BENCHMARK(BM_PlannerPass_200TimerChains);

void BM_PlannerPass_200VoiceLines(benchmark::State& state) {
  bench::BenchEngine engine;
  const std::unique_ptr<engine::AudioClip> clip = engine::AudioClip::CreateSilent("Line", 1.0e6);
  std::vector<std::shared_ptr<AsyncState>> lines;
  for (int i = 0; i < kLiveChains; ++i) {
    auto& source = engine::SceneObject::Create("Voice").AddComponent<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    lines.push_back(AudioExtensions::PlayOneShotAsync(&source, clip.get(), 1.0f));
  }
  Planner::Context().Update();  // every line starts playing
  for (auto _ : state) {
    Planner::Context().Update();
  }
  state.counters["chains"] = static_cast<double>(Planner::Context().ChainCount());
  state.SetItemsProcessed(state.iterations() * kLiveChains);
  engine.Shutdown();
}
BENCHMARK(BM_PlannerPass_200VoiceLines);

// The other side of a voice line: making a one-step chain and ending it in a pass.
void BM_Planner_OneStepChainMadeAndEnded(benchmark::State& state) {
  bench::BenchEngine engine;
  for (auto _ : state) {
    Planner::Chain()->AddAction([] {});
    Planner::Context().Update();
  }
  engine.Shutdown();
}
BENCHMARK(BM_Planner_OneStepChainMadeAndEnded);

void BM_Planner_ChainsEndingInOnePass(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto chains = static_cast<std::size_t>(state.range(0));
  bench::BenchEngine engine;
  int ran = 0;
  Clock::duration plain{};
  for (auto _ : state) {
    for (std::size_t i = 0; i < chains; ++i) Planner::Chain()->AddAction([&ran] { ++ran; });
    std::vector<std::function<void()>> callbacks(chains, [&ran] { ++ran; });

    const Clock::time_point start = Clock::now();
    Planner::Context().Update();  // every chain runs its action and ends
    const Clock::time_point middle = Clock::now();
    for (const std::function<void()>& callback : callbacks) callback();
    callbacks.clear();
    const Clock::time_point end = Clock::now();

    state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    plain += end - middle;
  }
  const double items = static_cast<double>(state.iterations()) * static_cast<double>(chains);
  state.counters["plain_loop_ns_per_callback"] =
      std::chrono::duration<double, std::nano>(plain).count() / items;
  state.counters["chains_left"] = static_cast<double>(Planner::Context().ChainCount());
  state.SetItemsProcessed(static_cast<std::int64_t>(items));
  engine.Shutdown();
}
BENCHMARK(BM_Planner_ChainsEndingInOnePass)->Arg(200)->Arg(2000)->Arg(20000)->UseManualTime();

}  // namespace
