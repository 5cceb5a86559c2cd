// Frustum query of the dynamic BSP tree against a plain scan of the same boxes, at 1,000, 10,000
// and 100,000 items in the default 1024 cube partition. Items processed are the items in the
// tree, so the per-item time is the query's cost spread over everything stored; the "visible"
// counter says how many boxes each query returned.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench_engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/frustum.h"
#include "toolkit/spatial/dynamic_bsp_tree.h"

namespace {

using Zarn::Splines::Core::Frustum::FrustumWorldPlanes;
using Zarn::Splines::Core::Frustum::IAabb;
using Zarn::Splines::Core::Frustum::Bsp::DynamicBspTree;

struct Box final : IAabb {
  engine::Bounds box;
  explicit Box(engine::Bounds value) : box(value) {}
  engine::Bounds bounds() const override { return box; }
};

// Small boxes spread through the partition's cube.
std::vector<Box> MakeBoxes(int count) {
  std::mt19937 random(42);
  std::uniform_real_distribution<float> coordinate(-500, 500);
  std::uniform_real_distribution<float> size(1, 8);
  std::vector<Box> boxes;
  boxes.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    boxes.emplace_back(
        engine::Bounds(engine::Vec3(coordinate(random), coordinate(random), coordinate(random)),
                       engine::Vec3(size(random), size(random), size(random))));
  }
  return boxes;
}

// A perspective camera inside the cube looking along z; it sees about a tenth of the boxes.
FrustumWorldPlanes CameraFrustum() {
  const bench::BenchEngine engine;  // the camera lives only as long as this engine
  engine::SceneObject& object = engine::SceneObject::Create("camera");
  object.transform().SetPosition({0, 0, -300});
  engine::Camera& camera = object.AddComponent<engine::Camera>();
  camera.SetFieldOfView(60);
  camera.SetFarClipPlane(500);
  FrustumWorldPlanes frustum;
  Zarn::Splines::Core::Frustum::FrustumPlanesExtension::FromCamera(frustum, camera);
  return frustum;
}

void BM_BspFrustumSearch(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<Box> boxes = MakeBoxes(count);
  DynamicBspTree<const Box*> tree;
  for (const Box& box : boxes) tree.InsertOrUpdate(&box);
  const FrustumWorldPlanes frustum = CameraFrustum();
  std::vector<const Box*> visible;
  for (auto _ : state) {
    tree.Search(frustum, visible);
    benchmark::DoNotOptimize(visible.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["visible"] = static_cast<double>(visible.size());
}
BENCHMARK(BM_BspFrustumSearch)->Arg(1000)->Arg(10000)->Arg(100000);

// The anchor: every box tested against the planes, in storage order.
void BM_BruteForceFrustumScan(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<Box> boxes = MakeBoxes(count);
  const FrustumWorldPlanes frustum = CameraFrustum();
  std::vector<const Box*> visible;
  for (auto _ : state) {
    visible.clear();
    for (const Box& box : boxes) {
      if (engine::Frustum::Intersects(frustum.planes, box.box)) visible.push_back(&box);
    }
    benchmark::DoNotOptimize(visible.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["visible"] = static_cast<double>(visible.size());
}
BENCHMARK(BM_BruteForceFrustumScan)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
