// What one frame pass of the mover service costs per client: value joints of float clients
// stepping towards their targets (never arriving, so every entry is stepped and written each
// pass), at three sizes. The plain anchor is the same arithmetic over a std::vector of floats.
// The second anchor reads and writes the memory a pass reads, in the same layout, without the
// service: per client a list record, a 64-byte line in contiguous aligned storage (where the
// service keeps its entries) and the client itself through its interface, newest first and
// asked for the same distance ahead. Its clients are made and registered exactly as in the
// service benchmark, so they lie in the heap the same way. What that anchor gains from 1,000 to
// 100,000 clients is the memory hierarchy's share; the service should gain no more.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/math/mathf.h"
#include "toolkit/movers/lerp_client_adapters.h"
#include "toolkit/movers/lerp_mover_service_internal.h"

namespace {

using Zarn::Game::Movers::Core::LerpClientFloat;
using Zarn::Game::Movers::Core::LerpMove::ILerpClient;
using Zarn::Game::Movers::Core::LerpMove::LerpConfig;
using Zarn::Game::Movers::Core::LerpMove::Internal::LerpMoverServiceInternal;

constexpr float kFrame = 0.01f;
constexpr float kFarTarget = 1e9f;
constexpr std::size_t kAhead = 32;  // as far ahead as the service's pass asks for memory

void PerClient(benchmark::State& state, std::size_t count) {
  state.counters["per_client"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(count),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The float clients of both service-shaped benchmarks, each registered with `service`.
std::vector<std::shared_ptr<LerpClientFloat>> RegisterClients(LerpMoverServiceInternal& service,
                                                              std::size_t count) {
  std::vector<std::shared_ptr<LerpClientFloat>> clients;
  clients.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    clients.push_back(std::make_shared<LerpClientFloat>());
    service.AddJoint<float>(clients.back(), LerpConfig{}).SetTargetPosition(kFarTarget);
  }
  return clients;
}

void BM_Anchor_VectorLerp(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<float> values(count, 0.0f);
  std::vector<float> targets(count, kFarTarget);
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

// One line of an entry: the settings and the target a step reads, and the client's address.
struct alignas(64) EntryLine {
  float k = 10.0f;
  float eps = 0.001f;
  float target = kFarTarget;
  ILerpClient<float>* client = nullptr;
};

// A record of the list a pass walks: 24 bytes, as the service's.
struct ListRecord {
  EntryLine* line;
  const void* spare;
  ILerpClient<float>* client;
};

void BM_Anchor_SameMemoryPlainStep(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  LerpMoverServiceInternal service;
  const std::vector<std::shared_ptr<LerpClientFloat>> clients = RegisterClients(service, count);
  std::vector<EntryLine> lines(count);
  std::vector<ListRecord> list(count);
  for (std::size_t i = 0; i < count; ++i) {
    lines[i].client = clients[i].get();
    list[i] = {&lines[i], nullptr, clients[i].get()};
  }
  for (auto _ : state) {
    for (std::size_t i = count; i-- > 0;) {
      if (i >= kAhead) {
        __builtin_prefetch(list[i - kAhead].line);
        __builtin_prefetch(list[i - kAhead].client, 1);
      }
      const EntryLine& line = *list[i].line;
      ILerpClient<float>& client = *line.client;
      const float current = client.lerpPosition();
      const float next =
          current + (line.target - current) * engine::Mathf::Clamp01(line.k * kFrame);
      client.SetLerpPosition(std::fabs(next - line.target) < line.eps ? line.target : next);
    }
    benchmark::ClobberMemory();
  }
  PerClient(state, count);
}
BENCHMARK(BM_Anchor_SameMemoryPlainStep)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_LerpMoverService_FramePass(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  LerpMoverServiceInternal service;
  const std::vector<std::shared_ptr<LerpClientFloat>> clients = RegisterClients(service, count);
  for (auto _ : state) {
    service.Update(kFrame);
    benchmark::ClobberMemory();
  }
  PerClient(state, count);
}
BENCHMARK(BM_LerpMoverService_FramePass)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
