// Mesh building per vertex. The collections' sticker grid is a plane built when a sticker is
// attached, and rings and strips are built the same way; subdivision runs when content is
// prepared. Items are vertices made: a plane of 1,024, 10,000 and 99,856 vertices (with the
// default hooks, which it skips, and with the sticker grid's texture mapping), a soft ring
// of 1,000, 10,000 and 100,000 into a builder whose lists are kept (as a caller that rebuilds
// keeps them), and a four-way split of a plane grid whose result holds about 1,000, 10,000 and
// 100,000 vertices. The anchor fills the same three lists (position, coordinate, colour) of a
// std::vector per vertex, the least any builder can cost. Per-vertex times should stay flat
// across the sizes.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_engine.h"
#include "engine/core/object_store.h"
#include "engine/graphics/mesh.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "toolkit/meshes/mesh_builder.h"
#include "toolkit/meshes/mesh_smoother_help.h"
#include "vertex_lists_anchor.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using ZarnGeometry::Core::MeshBuilders::MeshBuilder;

const engine::Bounds kBox({0, 0, 0}, {4, 3, 0});

void ClearBuilder(MeshBuilder& builder) {
  builder.vertexBuilder.Clear();
  builder.indexBuilder.Clear();
}

// Range: cells per side.
void BM_MeshBuilderPlane(benchmark::State& state) {
  const auto cells = static_cast<std::int32_t>(state.range(0));
  MeshBuilder builder;
  builder.inverseYOrder = true;
  builder.inverseDiagonal = true;
  builder.Plane(kBox, cells, cells);
  for (auto _ : state) {
    ClearBuilder(builder);
    builder.Plane(kBox, cells, cells);
    benchmark::DoNotOptimize(builder.vertexBuilder.vertices.data());
  }
  state.SetItemsProcessed(state.iterations() * builder.vertexBuilder.Count());
}
BENCHMARK(BM_MeshBuilderPlane)->Arg(31)->Arg(99)->Arg(315);

// The same plane as the sticker grid builds it: its own mapping into the sprite's texture rect.
void BM_MeshBuilderPlane_StickerMapping(benchmark::State& state) {
  const auto cells = static_cast<std::int32_t>(state.range(0));
  MeshBuilder builder;
  builder.inverseYOrder = true;
  builder.inverseDiagonal = true;
  builder.uvFunc = [](Vec3, Vec2 uv) { return Vec2(0.25f + uv.x * 0.5f, 0.5f + uv.y * 0.25f); };
  builder.Plane(kBox, cells, cells);
  for (auto _ : state) {
    ClearBuilder(builder);
    builder.Plane(kBox, cells, cells);
    benchmark::DoNotOptimize(builder.vertexBuilder.vertices.data());
  }
  state.SetItemsProcessed(state.iterations() * builder.vertexBuilder.Count());
}
BENCHMARK(BM_MeshBuilderPlane_StickerMapping)->Arg(31)->Arg(99)->Arg(315);

// Range: vertices; four per segment.
void BM_MeshBuilderSoftEllipse(benchmark::State& state) {
  const auto segments = static_cast<std::int32_t>(state.range(0) / 4 - 1);
  MeshBuilder builder;
  builder.Ellipse({0, 0, 0}, {2, 1}, 0.3f, 0.5f, segments);
  for (auto _ : state) {
    ClearBuilder(builder);
    builder.Ellipse({0, 0, 0}, {2, 1}, 0.3f, 0.5f, segments);
    benchmark::DoNotOptimize(builder.vertexBuilder.vertices.data());
  }
  state.SetItemsProcessed(state.iterations() * builder.vertexBuilder.Count());
}
BENCHMARK(BM_MeshBuilderSoftEllipse)->Arg(1000)->Arg(10000)->Arg(100000);

// Range: cells per side of the grid split; the result has about 4 x cells² vertices.
void BM_MeshSubdivide4(benchmark::State& state) {
  bench::BenchEngine engine;
  const auto cells = static_cast<std::int32_t>(state.range(0));
  MeshBuilder builder;
  builder.Plane(kBox, cells, cells);
  engine::Mesh& grid = engine::ObjectStore::Create<engine::Mesh>();
  grid.SetVertices(builder.vertexBuilder.vertices);
  grid.SetUV(builder.vertexBuilder.uvs);
  grid.SetColors(builder.vertexBuilder.colors);
  grid.SetTriangles(builder.indexBuilder.indices);
  engine::Mesh& mesh = engine::ObjectStore::Create<engine::Mesh>(grid);
  std::int64_t made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    mesh.Clear();
    mesh.SetVertices(grid.vertices());
    mesh.SetUV(grid.uv());
    mesh.SetColors(grid.colors());
    mesh.SetTriangles(grid.triangles());
    state.ResumeTiming();
    Zarn::Game::LearnWrite::MeshSmootherHelp::Subdivide4(mesh);
    made = mesh.vertexCount();
  }
  state.SetItemsProcessed(state.iterations() * made);
  engine.Shutdown();
}
BENCHMARK(BM_MeshSubdivide4)->Arg(16)->Arg(50)->Arg(158);

// Anchor: the three vertex lists filled by a plain loop, kept between runs.
void BM_Anchor_VertexListsFill(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  bench::VertexListsAnchor lists;
  for (auto _ : state) lists.Fill(count);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}
BENCHMARK(BM_Anchor_VertexListsFill)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
