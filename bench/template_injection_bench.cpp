// What it costs to copy a template of 100 objects with injection (the container fills every copy
// before it wakes) at three counts of copies, per object, beside the anchor: the engine's plain
// Instantiate of the same template. Each object holds one component with an inject method and a
// ref to its parent's component, which the copy points at its own. A per-object cost that grows
// with the count is a fault.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_engine.h"
#include "engine/core/behaviour.h"
#include "engine/core/destroy.h"
#include "engine/core/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"

namespace {

constexpr int kTemplateObjects = 100;

struct Service {
  int value = 7;
};

class Client : public engine::Behaviour {
  ENGINE_COMPONENT(Client, "Bench.Client");

 public:
  static void Describe(engine::TypeBuilder<Client>& b) {
    b.name("Bench.Client").field("up", &Client::up).inject("Inject", &Client::Inject);
  }
  void Inject(Service& given) { service = &given; }

  engine::Ref<Client> up;
  Service* service = nullptr;

 private:
  void Awake() { awake = service != nullptr; }
  bool awake = false;
};

// A root with nine groups of eleven: 100 objects, asleep in the template storage.
engine::SceneObject& MakeTemplate() {
  engine::SceneObject& root =
      engine::SceneObject::Create("Template", engine::World::templateStorage());
  Client& top = root.AddComponent<Client>();
  for (int group = 0; group < 9; ++group) {
    engine::SceneObject& head = engine::SceneObject::Create("Group", root.transform());
    Client& middle = head.AddComponent<Client>();
    middle.up = &top;
    for (int leaf = 0; leaf < 10; ++leaf) {
      engine::SceneObject& object = engine::SceneObject::Create("Leaf", head.transform());
      object.AddComponent<Client>().up = &middle;
    }
  }
  return root;
}

template <class Copy>
void CopyTemplate(benchmark::State& state, Copy copy) {
  bench::BenchEngine engine;
  engine::ProgramTypes::Registry().Register<Client>();
  const engine::SceneObject& original = MakeTemplate();
  const auto copies = static_cast<std::size_t>(state.range(0));
  std::vector<engine::SceneObject*> made;
  made.reserve(copies);
  for (auto _ : state) {
    for (std::size_t i = 0; i < copies; ++i) made.push_back(&copy(original));
    benchmark::DoNotOptimize(made.data());
    state.PauseTiming();
    for (engine::SceneObject* object : made) engine::DestroyNow(object);
    made.clear();
    state.ResumeTiming();
  }
  state.counters["per_object"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(copies) * kTemplateObjects,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Anchor_PlainInstantiate(benchmark::State& state) {
  CopyTemplate(state, [](const engine::SceneObject& original) -> engine::SceneObject& {
    return engine::Instantiate(original);
  });
}
BENCHMARK(BM_Anchor_PlainInstantiate)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_InstantiateTemplateWithInjection(benchmark::State& state) {
  engine::Container container;
  container.BindSingle<Service>(std::make_shared<Service>());
  CopyTemplate(state, [&container](const engine::SceneObject& original) -> engine::SceneObject& {
    return container.InstantiateTemplate(original);
  });
}
BENCHMARK(BM_InstantiateTemplateWithInjection)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
