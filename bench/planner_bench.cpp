// Cost of one planner pass with 200 live chains: chains whose running step is a long timer (the
// planner's own bookkeeping plus one state update each) and voice lines whose step watches an
// audio source that is still playing (the game's real load on the planner).

#include <benchmark/benchmark.h>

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

}  // namespace
