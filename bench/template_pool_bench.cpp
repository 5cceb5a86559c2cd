// What a hand-out and a return cost in the minigames' pool (activate, place at the identity,
// Init, subscribe; then unsubscribe, deactivate, re-parent) and in the runtime pool (listeners
// told), per object, with every copy of a pool of three sizes handed out and given back in turn.
// The anchor is a std::vector push and pop of the same count. A per-object cost that grows with
// the pool's size is a fault.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_engine.h"
#include "engine/core/behaviour.h"
#include "engine/core/event/event.h"
#include "engine/core/scene_object.h"
#include "engine/di/container.h"
#include "framework/services/core/factory_init.h"
#include "toolkit/pools/return_to_pool_callback.h"
#include "toolkit/pools/template_pool_factory.h"
#include "toolkit/pools/templates_pool/template_pool_runtime.h"

namespace {

using Zarn::ZCore::Patterns::IFactoryInit;
using Zarn::ZCore::Patterns::PoolFactory::IReturnToPoolCallback;
using Zarn::ZCore::Patterns::PoolFactory::TemplatePoolFactory;
namespace runtime = Zarn::CoreUtils::Sources::Core::Collections::TemplatesPool;

struct PieceArgs {
  int number = 0;
};

// One component serves both benchmarks: the factory pool is given the component itself as its
// prototype, the runtime pool the object that carries it.
class Piece : public engine::Behaviour,
              public IFactoryInit<PieceArgs>,
              public IReturnToPoolCallback<Piece> {
  ENGINE_COMPONENT(Piece, "Bench.Piece");

 public:
  void Init(PieceArgs args) override { number = args.number; }
  // Returns a reference to the piece's own event, so a handler added through this method is
  // reached when the benchmark invokes returnToPool directly.
  engine::Event<Piece&>& ReturnToPool() override { return returnToPool; }

  engine::Event<Piece&> returnToPool;
  int number = 0;
};

// Adds no behaviour; it fixes the template arguments and gives the pool a component type that
// AddComponent can create.
class PiecePool : public TemplatePoolFactory<PieceArgs, Piece> {
  ENGINE_COMPONENT(PiecePool, "Bench.PiecePool");
};

// Call it after the timed loop, when the iteration count is final. An inverted rate is time
// divided by objects: 50 iterations of 1,000 copies taking 10 ms give 10 ms / 50,000 = 200 ns.
void PerObject(benchmark::State& state, std::size_t count) {
  state.counters["per_object"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(count),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Anchor_VectorPushPop(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<int> storage(count);
  std::vector<int*> idle;
  // Reserved up front so that growing the list is not timed.
  idle.reserve(count);
  for (auto _ : state) {
    for (std::size_t i = 0; i < count; ++i) idle.push_back(&storage[i]);
    benchmark::DoNotOptimize(idle.data());
    while (!idle.empty()) idle.pop_back();
    // Together with DoNotOptimize above, this makes the compiler treat the stored pointers as
    // observed; otherwise it could drop pushes that are popped again at once.
    benchmark::ClobberMemory();
  }
  PerObject(state, count);
}
BENCHMARK(BM_Anchor_VectorPushPop)->Arg(100)->Arg(1000)->Arg(10000);

void BM_TemplatePoolFactory_InstantiateAndReturn(benchmark::State& state) {
  bench::BenchEngine engine;
  const auto count = static_cast<std::size_t>(state.range(0));
  engine::Container container;
  engine::SceneObject& templateObject = engine::SceneObject::Create("Piece");
  Piece& prototype = templateObject.AddComponent<Piece>();
  engine::SceneObject& poolObject = engine::SceneObject::Create("Pool");
  // Kept inactive while the component is added, its fields are filled and the container is
  // injected, so activation comes only when all of them are in place.
  poolObject.SetActive(false);
  PiecePool& pool = poolObject.AddComponent<PiecePool>();
  pool._prototype = &prototype;
  // Matches the number handed out at once, which the idle count after the loop is compared with.
  pool._startCapacity = static_cast<std::int32_t>(count);
  pool._childRoot = &poolObject.transform();
  pool.Inject(container);
  poolObject.SetActive(true);

  std::vector<Piece*> handedOut;
  handedOut.reserve(count);
  for (auto _ : state) {
    // All copies are out before the first goes back, so one copy cannot serve two hand-outs of the
    // same iteration.
    for (std::size_t i = 0; i < count; ++i) handedOut.push_back(pool.Instantiate({1}));
    // The return goes through the piece's event, not a call on the pool, so the cost of the
    // subscription is part of the measurement.
    for (Piece* piece : handedOut) piece->returnToPool.Invoke(*piece);
    handedOut.clear();
  }
  // Everything has been given back by now, so a pool of 1,000 that had to make one more copy would
  // show 1,001 here and the run is reported as an error.
  if (pool.idleCount() != count) state.SkipWithError("the pool grew");
  PerObject(state, count);
}
BENCHMARK(BM_TemplatePoolFactory_InstantiateAndReturn)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

void BM_TemplatePoolRuntime_SpawnAndReturn(benchmark::State& state) {
  bench::BenchEngine engine;
  const auto count = static_cast<std::size_t>(state.range(0));
  engine::SceneObject& templateObject = engine::SceneObject::Create("Piece");
  templateObject.AddComponent<Piece>();
  engine::SceneObject& parent = engine::SceneObject::Create("Pieces");
  runtime::TemplatePoolRuntime<PieceArgs> pool(templateObject, &parent.transform());
  pool.SetUserDataFactory(std::make_shared<runtime::UserDataFactoryDefault<PieceArgs>>());
  std::vector<runtime::TemplatesPoolItem<PieceArgs>*> spawned;
  spawned.reserve(count);
  // Nothing is returned between these spawns, so the pool has to make count separate copies;
  // returning them below leaves that many for the timed loop to reuse.
  for (std::size_t i = 0; i < count; ++i) spawned.push_back(&pool.Spawn());  // made in advance
  for (auto* item : spawned) pool.Return(*item);
  spawned.clear();

  for (auto _ : state) {
    for (std::size_t i = 0; i < count; ++i) spawned.push_back(&pool.Spawn());
    for (auto* item : spawned) pool.Return(*item);
    // Clearing keeps the vector's capacity, so later iterations push without allocating.
    spawned.clear();
  }
  if (pool.deadCount() != count) state.SkipWithError("the pool grew");
  PerObject(state, count);
}
BENCHMARK(BM_TemplatePoolRuntime_SpawnAndReturn)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
