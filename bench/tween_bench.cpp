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
//   tween's storage slot and every line of it read, so it moves the same bytes per item in the
//   same layout as the tween update does; what it adds over the compact loop is the memory
//   hierarchy;
// - BM_TweenAnchor_TransformSetPosition: the transforms of the move benchmark, made the same way
//   with their tweens, written directly: the cost of the target itself;
// - BM_TweenAnchor_TransformMoveMemory and BM_TweenAnchor_NestedMemory: the objects of the move
//   and the nested benchmarks, made the same way, every cache line of each tween's slot read and
//   the transform written, without the tween logic: the memory those updates touch, in their
//   layout.
// Where a tween update rises from 10,000 to 100,000, its memory anchor rises alike.

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "bench_engine.h"
#include "engine/core/scene_object.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_pool.h"
#include "engine/tween/tweens.h"

namespace {

using engine::Ease;
using engine::Tweens;
using engine::UpdateType;

constexpr double kFrame = 1.0 / 60.0;

double DurationOf(int i) { return 0.5 + i * 0.001; }

// Items are tween updates (or their anchor's equivalent); per_item is the time of one.
void ReportPerItem(benchmark::State& state, int items) {
  const auto processed = static_cast<std::int64_t>(state.iterations()) * items;
  state.SetItemsProcessed(processed);
  state.counters["per_item"] = benchmark::Counter(
      static_cast<double>(processed), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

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
  ReportPerItem(state, kTweens);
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
  ReportPerItem(state, kTweens);
}
BENCHMARK(BM_TweenAnchor_FloatSettersThroughStdFunction)->Arg(1000)->Arg(10000)->Arg(100000);

// The distance between two tweens made one after the other by `make`: the size of their slot in
// the tween pool. Measured in an engine of its own, before the benchmark's engine exists.
template <class Make>
std::size_t SlotBytesOf(Make make) {
  bench::BenchEngine engine;
  const auto* first = reinterpret_cast<const std::byte*>(make());
  const auto* second = reinterpret_cast<const std::byte*>(make());
  return static_cast<std::size_t>(second - first);
}

std::size_t FloatTweenSlotBytes() {
  return SlotBytesOf(
      [] { return Tweens::To<float>([] { return 0.0f; }, [](const float&) {}, 1.0f, 1.0).get(); });
}

// The slot a pooled tween lies in starts on the cache line its object starts on.
const std::byte* SlotOf(const engine::Tween* tween) {
  const auto address = reinterpret_cast<std::uintptr_t>(tween);
  return reinterpret_cast<const std::byte*>(address - address % engine::TweenPool::kSlotAlignment);
}

// One word from each cache line of a slot.
std::uint64_t ReadLines(const std::byte* slot, std::size_t bytes) {
  std::uint64_t sum = 0;
  for (std::size_t at = 0; at < bytes; at += engine::TweenPool::kSlotAlignment) {
    std::uint64_t word = 0;
    std::memcpy(&word, slot + at, sizeof word);
    sum += word;
  }
  return sum;
}

// Records spaced like float tweens in their pool, each reading every cache line of its slot (a
// float tween's update reads every line of its slot: reference counts and timing, flags and
// bookkeeping, setter, values) and easing its float from the first line.
void BM_TweenAnchor_TweenSizedRecords(benchmark::State& state) {
  const int kTweens = static_cast<int>(state.range(0));
  constexpr std::size_t kLine = 64;
  const std::size_t stride = FloatTweenSlotBytes();
  state.counters["stride"] = static_cast<double>(stride);
  std::vector<float> values(static_cast<std::size_t>(kTweens), 0.0f);
  const std::size_t bytes = stride * static_cast<std::size_t>(kTweens);
  std::unique_ptr<std::byte, void (*)(std::byte*)> storage(
      static_cast<std::byte*>(::operator new (bytes, std::align_val_t{kLine})),
      [](std::byte* p) { ::operator delete (p, std::align_val_t{kLine}); });
  for (int i = 0; i < kTweens; ++i) {
    std::byte* at = storage.get() + stride * static_cast<std::size_t>(i);
    auto* record = new (at) EasedFloat;
    record->duration = DurationOf(i);
    record->target = &values[static_cast<std::size_t>(i)];
    for (std::size_t line = kLine; line < stride; line += kLine) new (at + line) float(1.0f);
  }
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i) {
      std::byte* at = storage.get() + stride * static_cast<std::size_t>(i);
      auto* record = std::launder(reinterpret_cast<EasedFloat*>(at));
      float end = 0.0f;
      for (std::size_t line = kLine; line < stride; line += kLine) {
        end += *std::launder(reinterpret_cast<float*>(at + line));
      }
      record->end = end;
      record->Step(kFrame);
    }
    benchmark::DoNotOptimize(values.data());
  }
  ReportPerItem(state, kTweens);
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
  ReportPerItem(state, kTweens);
}
BENCHMARK(BM_TweenUpdateFloat)->Arg(1000)->Arg(10000)->Arg(100000);

struct Mover {
  engine::Transform* transform;
  const engine::Tween* tween;
};

// Each transform is made with its endless move, as a game would.
std::vector<Mover> MakeMovers(int count) {
  std::vector<Mover> movers;
  movers.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    engine::Transform& t = engine::SceneObject::Create("Mover").transform();
    const engine::TweenHandle move =
        engine::TweenMove(t, {1.0f, 2.0f, 0.0f}, 0.75).SetLoops(-1, engine::LoopType::Restart);
    movers.push_back({&t, move.get()});
  }
  return movers;
}

// The same transforms and tweens, the transforms written directly and the tweens never updated:
// the cost of the target itself.
void BM_TweenAnchor_TransformSetPosition(benchmark::State& state) {
  const int kTweens = static_cast<int>(state.range(0));
  bench::BenchEngine engine;
  const std::vector<Mover> movers = MakeMovers(kTweens);
  float t = 0.0f;
  for (auto _ : state) {
    t += 0.001f;
    for (const Mover& mover : movers) mover.transform->SetPosition({t, 2.0f * t, 0.0f});
  }
  ReportPerItem(state, kTweens);
}
BENCHMARK(BM_TweenAnchor_TransformSetPosition)->Arg(1000)->Arg(10000)->Arg(100000);

// An anchor over the objects `make` sets up in a fresh engine: `touch(objects, fraction)` once
// per iteration, returning what it read.
template <class Make, class Touch>
void RunMemoryAnchor(benchmark::State& state, std::size_t slotBytes, Make make, Touch touch) {
  const int kTweens = static_cast<int>(state.range(0));
  state.counters["slot"] = static_cast<double>(slotBytes);
  bench::BenchEngine engine;
  const auto objects = make(kTweens);
  double fraction = 0.0;
  for (auto _ : state) {
    fraction = fraction >= 1.0 ? 0.0 : fraction + 0.001;
    benchmark::DoNotOptimize(touch(objects, fraction));
  }
  ReportPerItem(state, kTweens);
}

// The same again, also reading every cache line of each tween's slot and easing: the memory the
// move update touches, in the same layout, without the tween logic.
void BM_TweenAnchor_TransformMoveMemory(benchmark::State& state) {
  const std::size_t slotBytes = SlotBytesOf([] {
    return engine::TweenMove(engine::SceneObject::Create("Probe").transform(), {}, 1.0).get();
  });
  RunMemoryAnchor(
      state, slotBytes, MakeMovers, [slotBytes](const std::vector<Mover>& movers, double fraction) {
        std::uint64_t sum = 0;
        for (const Mover& mover : movers) {
          sum += ReadLines(SlotOf(mover.tween), slotBytes);
          const auto eased = static_cast<float>(engine::EvaluateEase(Ease::OutQuad, fraction));
          mover.transform->SetPosition({eased, 2.0f * eased, 0.0f});
        }
        return sum;
      });
}
BENCHMARK(BM_TweenAnchor_TransformMoveMemory)->Arg(1000)->Arg(10000)->Arg(100000);

// One normal tween update per iteration over the tweens `make` sets up in a fresh engine.
template <class Make>
void RunTweenUpdates(benchmark::State& state, Make make) {
  const int kTweens = static_cast<int>(state.range(0));
  bench::BenchEngine engine;
  make(kTweens);
  for (auto _ : state) Tweens::Update(UpdateType::Normal, kFrame, kFrame);
  ReportPerItem(state, kTweens);
}

void BM_TweenUpdateTransformMove(benchmark::State& state) { RunTweenUpdates(state, MakeMovers); }
BENCHMARK(BM_TweenUpdateTransformMove)->Arg(1000)->Arg(10000)->Arg(100000);

struct Wiggle {
  engine::Transform* transform;
  const engine::Tween* sequence;
  std::array<const engine::Tween*, 4> steps;
};

// Sequences of four local moves each: a quarter as many sequences as nested tweens.
std::vector<Wiggle> MakeWiggles(int tweens) {
  constexpr std::array<float, 4> kSteps{0.1f, 0.0f, -0.1f, 0.0f};
  std::vector<Wiggle> wiggles;
  wiggles.reserve(static_cast<std::size_t>(tweens / 4));
  for (int i = 0; i < tweens / 4; ++i) {
    engine::Transform& t = engine::SceneObject::Create("Wiggle").transform();
    engine::SequenceHandle sequence = Tweens::CreateSequence();
    Wiggle wiggle{&t, sequence.get(), {}};
    for (std::size_t step = 0; step < kSteps.size(); ++step) {
      const engine::TweenHandle move = engine::TweenLocalMoveX(t, kSteps[step], 0.05);
      wiggle.steps[step] = move.get();
      sequence.Append(move);
    }
    sequence.SetLoops(-1);
    wiggles.push_back(wiggle);
  }
  return wiggles;
}

// The same sequences, reading every cache line of each sequence's and each nested tween's slot and
// writing the transform as each nested move does: the memory the update touches, in the same
// layout, without the tween logic (the sequences' item arrays, 32 bytes per nested tween, left
// out).
void BM_TweenAnchor_NestedMemory(benchmark::State& state) {
  const std::size_t sequenceBytes = SlotBytesOf([] { return Tweens::CreateSequence().get(); });
  const std::size_t stepBytes = SlotBytesOf([] {
    return engine::TweenLocalMoveX(engine::SceneObject::Create("Probe").transform(), 0.0f, 1.0)
        .get();
  });
  RunMemoryAnchor(
      state, stepBytes, MakeWiggles,
      [sequenceBytes, stepBytes](const std::vector<Wiggle>& wiggles, double fraction) {
        std::uint64_t sum = 0;
        for (const Wiggle& wiggle : wiggles) {
          sum += ReadLines(SlotOf(wiggle.sequence), sequenceBytes);
          for (const engine::Tween* step : wiggle.steps) {
            sum += ReadLines(SlotOf(step), stepBytes);
            engine::Vec3 position = wiggle.transform->localPosition();
            position.x = 0.1f * static_cast<float>(engine::EvaluateEase(Ease::OutQuad, fraction));
            wiggle.transform->SetLocalPosition(position);
          }
        }
        return sum;
      });
}
BENCHMARK(BM_TweenAnchor_NestedMemory)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_TweenUpdateNestedInSequences(benchmark::State& state) {
  RunTweenUpdates(state, MakeWiggles);
}
BENCHMARK(BM_TweenUpdateNestedInSequences)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
