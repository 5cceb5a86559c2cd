// The traced-stroke ribbon, rebuilt after every frame while a letter is traced: the five
// polylines sampled along the stroke, the sliced sprite's rows and the grid written into the kept
// mesh. Items are samples along the stroke: strokes of 10, 100 and 1,000 curved segments of 100
// samples each (1,000, 10,000 and 100,000 samples, five vertices a sample). The anchor,
// BM_Anchor_RibbonListsFill, fills the same number of vertices into three kept lists by a plain
// loop in the same run. The time per sample should stay flat across the sizes, and a rebuild
// allocates nothing once the lists have grown.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "allocation_counter.h"
#include "bench_engine.h"
#include "engine/core/object_store.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/texture2d.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "toolkit/splines/spline_geometry.h"
#include "toolkit/splines/spline_point.h"
#include "toolkit/tracing/spline_mesh_cache.h"
#include "toolkit/tracing/spline_sliced_mesh_builder.h"
#include "vertex_lists_anchor.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using Zarn::Game::LearnWrite::SplineMeshCache;
using Zarn::Game::LearnWrite::SplineSlicedMeshBuilder;
using Zarn::Splines::Core::ZarnSplineGeometry;

constexpr std::int32_t kDetail = 99;  // 100 samples a segment

ZarnSplineGeometry Wave(std::int64_t segments) {
  ZarnSplineGeometry geometry;
  for (std::int64_t i = 0; i <= segments; ++i) {
    Zarn::Splines::Core::ZarnSplinePoint point;
    point.position = {static_cast<float>(i), (i % 2 == 0) ? 0.0f : 0.5f, 0.0f};
    point.type = Zarn::Splines::Core::ZarnSplinePointType::Spline;
    geometry.points().push_back(point);
  }
  geometry.SetDetail(kDetail);
  return geometry;
}

void BM_TracedRibbonRebuild(benchmark::State& state) {
  bench::BenchEngine engine;
  const ZarnSplineGeometry stroke = Wave(state.range(0) / (kDetail + 1));
  auto& texture = engine::ObjectStore::Create<engine::Texture2D>(64, 32);
  auto& sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, 64, 32), {0.5f, 0.5f}, 32.0f, 0,
                                        engine::SpriteMeshType::FullRect, {8, 6, 8, 6});
  auto& mesh = engine::ObjectStore::Create<engine::Mesh>();
  SplineSlicedMeshBuilder builder;
  SplineMeshCache cache;
  const auto rebuild = [&] {
    builder.Build(stroke, cache, sprite, {0.0f, 1.0f}, Color::white, 0.5f, 1.0f);
    cache.Apply(mesh);
  };
  rebuild();
  const std::uint64_t allocationsBefore = bench::AllocationCount();
  for (auto _ : state) {
    rebuild();
    benchmark::DoNotOptimize(mesh.vertices().data());
  }
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocationsBefore) /
                         static_cast<double>(state.iterations()));
  state.SetItemsProcessed(
      state.iterations() *
      static_cast<std::int64_t>(cache.vertices().size() / SplineSlicedMeshBuilder::kColumns - 2));
  engine.Shutdown();
}
BENCHMARK(BM_TracedRibbonRebuild)->Arg(1000)->Arg(10000)->Arg(100000);

// Anchor: five vertices a sample written into three kept lists by a plain loop.
void BM_Anchor_RibbonListsFill(benchmark::State& state) {
  const auto samples = static_cast<std::size_t>(state.range(0));
  bench::VertexListsAnchor lists;
  for (auto _ : state) lists.Fill(samples * SplineSlicedMeshBuilder::kColumns);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(samples));
}
BENCHMARK(BM_Anchor_RibbonListsFill)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
