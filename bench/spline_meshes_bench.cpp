// Strip meshes between two splines, as content builds them when it is prepared. Items are
// vertices written: strips of 10 x 100, 100 x 100 and 100 x 1,000 vertices between two curved
// 8-segment splines, built into one kept mesh. The anchor is BM_Anchor_VertexListsFill of
// meshes_bench.cpp (the same run): filling the vertex lists by a plain loop. The per-vertex time
// should stay flat across the sizes; the splines' own sampling is a fixed cost that shows at the
// smallest size.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_engine.h"
#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/graphics/mesh.h"
#include "toolkit/splines/spline_point.h"
#include "toolkit/splines/zarn2_spline_mesh.h"
#include "toolkit/splines/zarn_spline.h"

namespace {

using Zarn::Splines::ZarnSpline;

ZarnSpline& Wave(float y) {
  ZarnSpline& spline = engine::SceneObject::Create("wave").AddComponent<ZarnSpline>();
  spline.points.clear();
  for (int i = 0; i <= 8; ++i) {
    Zarn::Splines::Core::ZarnSplinePoint point;
    point.position = {static_cast<float>(i), y + ((i % 2 == 0) ? 0.0f : 0.5f), 0.0f};
    point.type = Zarn::Splines::Core::ZarnSplinePointType::Spline;
    spline.points.push_back(point);
  }
  return spline;
}

// Ranges: columns across, then rows along.
void BM_SplineStripMesh(benchmark::State& state) {
  bench::BenchEngine engine;
  auto& strip = engine::SceneObject::Create("strip").AddComponent<Zarn::Splines::Zarn2SplineMesh>();
  strip.leftSpline = &Wave(1.0f);
  strip.rightSpline = &Wave(0.0f);
  strip.widthSegments = static_cast<std::int32_t>(state.range(0) - 1);
  strip.lengthSegments = static_cast<std::int32_t>(state.range(1) - 1);
  engine::Mesh& mesh = engine::ObjectStore::Create<engine::Mesh>();
  strip.BuildMesh(mesh);
  for (auto _ : state) {
    strip.BuildMesh(mesh);
    benchmark::DoNotOptimize(mesh.vertices().data());
  }
  state.SetItemsProcessed(state.iterations() * mesh.vertexCount());
  engine.Shutdown();
}
BENCHMARK(BM_SplineStripMesh)->Args({10, 100})->Args({100, 100})->Args({100, 1000});

}  // namespace
