// What one frame pass of the mover service costs per client: value joints of float clients
// stepping towards their targets (never arriving, so every entry is stepped and written each
// pass), at three sizes. The anchor is the same arithmetic over a plain std::vector of floats; a
// second anchor does it through one virtual call on heap objects of an entry's size, to tell
// what the memory of 100,000 entries costs by itself. A per-client cost that grows with the
// count is a fault.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "toolkit/movers/lerp_client_adapters.h"
#include "toolkit/movers/lerp_mover_service_internal.h"

namespace {

using Zarn::Game::Movers::Core::LerpClientFloat;
using Zarn::Game::Movers::Core::LerpMove::LerpConfig;
using Zarn::Game::Movers::Core::LerpMove::Internal::LerpMoverServiceInternal;

void PerClient(benchmark::State& state, std::size_t count) {
  state.counters["per_client"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(count),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Anchor_VectorLerp(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<float> values(count, 0.0f);
  std::vector<float> targets(count, 1e9f);
  for (auto _ : state) {
    for (std::size_t i = 0; i < count; ++i) {
      const float next = values[i] + (targets[i] - values[i]) * 0.1f;
      values[i] = next - targets[i] < 0.001f && targets[i] - next < 0.001f ? targets[i] : next;
    }
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  PerClient(state, count);
}
BENCHMARK(BM_Anchor_VectorLerp)->Arg(1000)->Arg(10000)->Arg(100000);

// Heap objects about as large as an entry with its client (some 190 bytes), stepped through a
// virtual call from a vector of owning pointers.
class SteppedObject {
 public:
  virtual ~SteppedObject() = default;
  virtual void Step(float t) {
    value += (target - value) * t;
    benchmark::DoNotOptimize(value);
  }

 private:
  float value = 0.0f;
  float target = 1e9f;
  char payload[176] = {};
};

void BM_Anchor_HeapObjectsVirtualStep(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<std::unique_ptr<SteppedObject>> objects;
  objects.reserve(count);
  for (std::size_t i = 0; i < count; ++i) objects.push_back(std::make_unique<SteppedObject>());
  for (auto _ : state) {
    for (std::size_t i = count; i-- > 0;) objects[i]->Step(0.1f);
    benchmark::ClobberMemory();
  }
  PerClient(state, count);
}
BENCHMARK(BM_Anchor_HeapObjectsVirtualStep)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_LerpMoverService_FramePass(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  LerpMoverServiceInternal service;
  std::vector<std::shared_ptr<LerpClientFloat>> clients;
  clients.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    clients.push_back(std::make_shared<LerpClientFloat>());
    service.AddJoint<float>(clients.back(), LerpConfig{}).SetTargetPosition(1e9f);
  }
  for (auto _ : state) {
    service.Update(0.01f);
    benchmark::ClobberMemory();
  }
  PerClient(state, count);
}
BENCHMARK(BM_LerpMoverService_FramePass)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
