// Tween update cost per active tween with 1,000, 10,000 and 100,000 tweens running: value tweens
// of floats, transform moves and a mix nested in sequences, each endlessly looping so the set
// stays the same size. Items processed are tween updates, so the per-item time is the cost of one
// tween per frame; it should stay flat across the sizes. The anchor updates as many floats
// through a std::function each, the call every value tween makes.

#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <vector>

#include "bench_engine.h"
#include "engine/core/scene_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"

namespace {

using engine::Ease;
using engine::Tweens;
using engine::UpdateType;

constexpr double kFrame = 1.0 / 60.0;

void BM_Anchor_FloatSettersThroughStdFunction(benchmark::State& state) {
  const int kTweens = static_cast<int>(state.range(0));
  std::vector<float> values(static_cast<std::size_t>(kTweens), 0.0f);
  std::vector<std::function<void(float)>> setters;
  for (float& value : values) setters.emplace_back([v = &value](float x) { *v = x; });
  float t = 0.0f;
  for (auto _ : state) {
    t += 0.001f;
    for (auto& set : setters) set(t);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Anchor_FloatSettersThroughStdFunction)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_TweenUpdateFloat(benchmark::State& state) {
  const int kTweens = static_cast<int>(state.range(0));
  bench::BenchEngine engine;
  std::vector<float> values(static_cast<std::size_t>(kTweens), 0.0f);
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
BENCHMARK(BM_TweenUpdateFloat)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_TweenUpdateTransformMove(benchmark::State& state) {
  const int kTweens = static_cast<int>(state.range(0));
  bench::BenchEngine engine;
  for (int i = 0; i < kTweens; ++i) {
    engine::Transform& t = engine::SceneObject::Create("Mover").transform();
    engine::TweenMove(t, {1.0f, 2.0f, 0.0f}, 0.75).SetLoops(-1, engine::LoopType::Restart);
  }
  for (auto _ : state) Tweens::Update(UpdateType::Normal, kFrame, kFrame);
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenUpdateTransformMove)->Arg(1000)->Arg(10000)->Arg(100000);

// Sequences of four local moves each: a quarter as many sequences as nested tweens.
void BM_TweenUpdateNestedInSequences(benchmark::State& state) {
  const int kTweens = static_cast<int>(state.range(0));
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
BENCHMARK(BM_TweenUpdateNestedInSequences)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
