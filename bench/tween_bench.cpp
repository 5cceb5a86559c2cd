// Tween update cost per active tween with 1,000 tweens running: value tweens of floats, transform
// moves and a mix nested in sequences, each endlessly looping so the set stays the same size.
// Items processed are tween updates, so the per-item time is the cost of one tween per frame.

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "bench_engine.h"
#include "engine/core/scene_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"

namespace {

using engine::Ease;
using engine::Tweens;
using engine::UpdateType;

constexpr int kTweens = 1000;
constexpr double kFrame = 1.0 / 60.0;

void BM_TweenUpdateFloat(benchmark::State& state) {
  bench::BenchEngine engine;
  std::vector<float> values(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[static_cast<std::size_t>(i)];
    Tweens::To<float>([v] { return *v; }, [v](const float& x) { *v = x; }, 1.0f, 0.5 + i * 0.001)
        .SetEase(Ease::InOutQuad)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  for (auto _ : state) {
    Tweens::Update(UpdateType::Normal, kFrame, kFrame);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenUpdateFloat);

void BM_TweenUpdateTransformMove(benchmark::State& state) {
  bench::BenchEngine engine;
  for (int i = 0; i < kTweens; ++i) {
    engine::Transform& t = engine::SceneObject::Create("Mover").transform();
    engine::TweenMove(t, {1.0f, 2.0f, 0.0f}, 0.75).SetLoops(-1, engine::LoopType::Restart);
  }
  for (auto _ : state) Tweens::Update(UpdateType::Normal, kFrame, kFrame);
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenUpdateTransformMove);

// 250 sequences of four local moves each: 1,000 nested tweens.
void BM_TweenUpdateNestedInSequences(benchmark::State& state) {
  bench::BenchEngine engine;
  for (int i = 0; i < kTweens / 4; ++i) {
    engine::Transform& t = engine::SceneObject::Create("Wiggle").transform();
    Tweens::CreateSequence()
        .Append(engine::TweenLocalMoveX(t, 0.1f, 0.05))
        .Append(engine::TweenLocalMoveX(t, 0.0f, 0.05))
        .Append(engine::TweenLocalMoveX(t, -0.1f, 0.05))
        .Append(engine::TweenLocalMoveX(t, 0.0f, 0.05))
        .SetLoops(-1);
  }
  for (auto _ : state) Tweens::Update(UpdateType::Normal, kFrame, kFrame);
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenUpdateNestedInSequences);

}  // namespace
