// Tween update cost per active tween with 1,000, 10,000 and 100,000 tweens running: value tweens
// of floats, transform moves and a mix nested in sequences, each endlessly looping so the set
// stays the same size. Items processed are tween updates, so the per-item time is the cost of one
// tween per frame; it should stay flat across the sizes.
//
// The anchors run in the same binary at the same sizes:
// - BM_TweenAnchor_VectorFloatEase: the same float easing (InOutQuad, yoyo loops) done by a plain
//   loop over a std::vector of compact records, the floor for the float case;
// - BM_TweenAnchor_FloatSettersThroughStdFunction: one std::function call per float, the call
//   every value tween makes;
// - BM_TweenAnchor_TweenSizedRecords: the float easing again, but each record as large as a float
//   tween's storage slot and its fields on the same cache lines, so it streams the same bytes per
//   item as the tween update does; what it adds over the compact loop is the memory hierarchy;
// - BM_TweenAnchor_TransformSetPosition: the transforms of the move benchmark, made the same way
//   with their tweens, written directly: the cost of the target itself.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "bench_engine.h"
#include "engine/core/scene_object.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"

namespace {

using engine::Ease;
using engine::Tweens;
using engine::UpdateType;

constexpr double kFrame = 1.0 / 60.0;

double DurationOf(int i) { return 0.5 + i * 0.001; }

// One yoyo-looping eased float, as a value tween keeps it.
struct EasedFloat {
  double elapsed = 0.0;
  double duration = 1.0;
  float start = 0.0f;
  float end = 1.0f;
  float* target = nullptr;

  void Step(double delta) {
    elapsed += delta;
    const double loops = elapsed / duration;
    const auto loop = static_cast<std::int64_t>(loops);
    double fraction = loops - static_cast<double>(loop);
    if (loop % 2 == 1) fraction = 1.0 - fraction;
    *target =
        start + (end - start) * static_cast<float>(engine::EvaluateEase(Ease::InOutQuad, fraction));
  }
};

void BM_TweenAnchor_VectorFloatEase(benchmark::State& state) {
  const int kTweens = static_cast<int>(state.range(0));
  std::vector<float> values(static_cast<std::size_t>(kTweens), 0.0f);
  std::vector<EasedFloat> records(static_cast<std::size_t>(kTweens));
  for (int i = 0; i < kTweens; ++i) {
    records[static_cast<std::size_t>(i)].duration = DurationOf(i);
    records[static_cast<std::size_t>(i)].target = &values[static_cast<std::size_t>(i)];
  }
  for (auto _ : state) {
    for (EasedFloat& record : records) record.Step(kFrame);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenAnchor_VectorFloatEase)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_TweenAnchor_FloatSettersThroughStdFunction(benchmark::State& state) {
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
BENCHMARK(BM_TweenAnchor_FloatSettersThroughStdFunction)->Arg(1000)->Arg(10000)->Arg(100000);

// The distance between two float tweens made one after the other: their storage slot.
std::size_t FloatTweenStride() {
  bench::BenchEngine engine;
  float value = 0.0f;
  const auto make = [&] {
    return Tweens::To<float>([&] { return value; }, [&](const float& x) { value = x; }, 1.0f, 1.0)
        .get();
  };
  const auto* first = reinterpret_cast<const std::byte*>(make());
  const auto* second = reinterpret_cast<const std::byte*>(make());
  return static_cast<std::size_t>(second - first);
}

// Records spaced like float tweens in their pool, each touching a cache line for its timing, one
// for its flags and one for its setter and values, as the tween update does.
void BM_TweenAnchor_TweenSizedRecords(benchmark::State& state) {
  const int kTweens = static_cast<int>(state.range(0));
  constexpr std::size_t kLine = 64;
  const std::size_t stride = FloatTweenStride();
  state.counters["stride"] = static_cast<double>(stride);
  std::vector<float> values(static_cast<std::size_t>(kTweens), 0.0f);
  const std::size_t bytes = stride * static_cast<std::size_t>(kTweens);
  std::unique_ptr<std::byte, void (*)(std::byte*)> storage(
      static_cast<std::byte*>(::operator new (bytes, std::align_val_t{kLine})),
      [](std::byte* p) { ::operator delete (p, std::align_val_t{kLine}); });
  const std::size_t flagsAt = kLine;
  const std::size_t valuesAt = stride - kLine;
  for (int i = 0; i < kTweens; ++i) {
    std::byte* at = storage.get() + stride * static_cast<std::size_t>(i);
    auto* record = new (at) EasedFloat;
    record->duration = DurationOf(i);
    record->target = &values[static_cast<std::size_t>(i)];
    new (at + flagsAt) bool(true);
    new (at + valuesAt) float(1.0f);
  }
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i) {
      std::byte* at = storage.get() + stride * static_cast<std::size_t>(i);
      if (!*std::launder(reinterpret_cast<bool*>(at + flagsAt))) continue;
      auto* record = std::launder(reinterpret_cast<EasedFloat*>(at));
      record->end = *std::launder(reinterpret_cast<float*>(at + valuesAt));
      record->Step(kFrame);
    }
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenAnchor_TweenSizedRecords)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_TweenUpdateFloat(benchmark::State& state) {
  const int kTweens = static_cast<int>(state.range(0));
  bench::BenchEngine engine;
  std::vector<float> values(static_cast<std::size_t>(kTweens), 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[static_cast<std::size_t>(i)];
    Tweens::To<float>([v] { return *v; }, [v](const float& x) { *v = x; }, 1.0f, DurationOf(i))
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

// Each transform is made with its endless move, as a game would.
std::vector<engine::Transform*> MakeMovers(int count) {
  std::vector<engine::Transform*> movers;
  movers.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    engine::Transform& t = engine::SceneObject::Create("Mover").transform();
    engine::TweenMove(t, {1.0f, 2.0f, 0.0f}, 0.75).SetLoops(-1, engine::LoopType::Restart);
    movers.push_back(&t);
  }
  return movers;
}

// The same transforms with their tweens, written directly and the tweens never updated.
void BM_TweenAnchor_TransformSetPosition(benchmark::State& state) {
  const int kTweens = static_cast<int>(state.range(0));
  bench::BenchEngine engine;
  const std::vector<engine::Transform*> movers = MakeMovers(kTweens);
  float t = 0.0f;
  for (auto _ : state) {
    t += 0.001f;
    for (engine::Transform* mover : movers) mover->SetPosition({t, 2.0f * t, 0.0f});
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenAnchor_TransformSetPosition)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_TweenUpdateTransformMove(benchmark::State& state) {
  const int kTweens = static_cast<int>(state.range(0));
  bench::BenchEngine engine;
  MakeMovers(kTweens);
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
