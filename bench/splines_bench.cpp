// Nearest-point search on splines: the whole-spline search at three sizes (items are segments
// searched, so the per-item time is the cost of one segment's interval-halving search), the
// tracing thumb's windowed search on a 64-segment stroke (items are queries), and resampling a
// spline into a kept list (items are samples). The anchor is a plain std::vector loop finding the
// nearest of the spline's sampled points (items are points scanned).

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/vec3.h"
#include "framework/services/core/range_float.h"
#include "toolkit/splines/bezier_curves_projection.h"
#include "toolkit/splines/spline_geometry.h"

namespace {

using engine::Vec3;
using Zarn::Splines::BezierCurvesProjection;
using Zarn::Splines::Core::ZarnSplineGeometry;
using Zarn::Splines::Core::ZarnSplinePoint;
using Zarn::Splines::Core::ZarnSplinePointType;

constexpr std::size_t kQueries = 256;
constexpr int kDetail = 32;

// A wave of `segments` curved segments along x, one unit per segment.
ZarnSplineGeometry Wave(int segments) {
  ZarnSplineGeometry geometry;
  for (int i = 0; i <= segments; ++i) {
    ZarnSplinePoint point;
    point.position = {static_cast<float>(i), (i % 2 == 0) ? 0.0f : 0.8f, 0.0f};
    point.type = ZarnSplinePointType::Spline;
    geometry.points().push_back(point);
  }
  return geometry;
}

// Touch positions scattered around the wave, the same for every run.
std::array<Vec3, kQueries> Queries(int segments) {
  std::array<Vec3, kQueries> queries;
  std::uint32_t state = 12345;
  const auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  for (Vec3& query : queries) {
    query = {next() * static_cast<float>(segments), next() * 1.6f - 0.4f, 0.0f};
  }
  return queries;
}

void BM_SplineProjection_WholeSpline(benchmark::State& state) {
  const int segments = static_cast<int>(state.range(0));
  const ZarnSplineGeometry wave = Wave(segments);
  const auto queries = Queries(segments);
  BezierCurvesProjection projection;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(wave.Projection(queries[i++ % kQueries], projection));
    benchmark::DoNotOptimize(projection.distance);
  }
  state.SetItemsProcessed(state.iterations() * segments);
}
BENCHMARK(BM_SplineProjection_WholeSpline)->Arg(64)->Arg(640)->Arg(6400);

// A finger moving along a 64-segment stroke, projected in the window around its progress.
void BM_SplineProjection_TracingWindow(benchmark::State& state) {
  const int segments = 64;
  const ZarnSplineGeometry wave = Wave(segments);
  std::array<Vec3, kQueries> fingers;
  std::array<float, kQueries> progress;
  for (std::size_t k = 0; k < kQueries; ++k) {
    progress[k] = static_cast<float>(k) / static_cast<float>(kQueries);
    fingers[k] = wave.GetPointInfo(progress[k] + 0.01f).position + Vec3(0.0f, 0.05f, 0.0f);
  }
  BezierCurvesProjection projection;
  std::size_t i = 0;
  for (auto _ : state) {
    const std::size_t k = i++ % kQueries;
    const Zarn::Core::RangeFloat window(progress[k] - 0.05f, progress[k] + 0.05f);
    benchmark::DoNotOptimize(wave.Projection(fingers[k], window, projection));
    benchmark::DoNotOptimize(projection.u);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SplineProjection_TracingWindow);

// Anchor: the nearest of the spline's sampled points by a plain loop over a std::vector.
void BM_Anchor_NearestSampledPoint(benchmark::State& state) {
  const int segments = static_cast<int>(state.range(0));
  std::vector<Vec3> samples;
  Wave(segments).GetDrawVertices(samples, kDetail);
  const auto queries = Queries(segments);
  std::size_t i = 0;
  for (auto _ : state) {
    const Vec3 query = queries[i++ % kQueries];
    float best = std::numeric_limits<float>::max();
    std::size_t nearest = 0;
    for (std::size_t s = 0; s < samples.size(); ++s) {
      const float distance = (samples[s] - query).sqrMagnitude();
      if (distance < best) {
        best = distance;
        nearest = s;
      }
    }
    benchmark::DoNotOptimize(nearest);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(samples.size()));
}
BENCHMARK(BM_Anchor_NearestSampledPoint)->Arg(64)->Arg(640)->Arg(6400);

// Resampling into a list the caller keeps, as the stroke mesh does after every frame.
void BM_SplineDrawVertices_KeptList(benchmark::State& state) {
  const int segments = static_cast<int>(state.range(0));
  const ZarnSplineGeometry wave = Wave(segments);
  std::vector<Vec3> vertices;
  wave.GetDrawVertices(vertices, kDetail);
  for (auto _ : state) {
    wave.GetDrawVertices(vertices, kDetail);
    benchmark::DoNotOptimize(vertices.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(vertices.size()));
}
BENCHMARK(BM_SplineDrawVertices_KeptList)->Arg(64)->Arg(640)->Arg(6400);

}  // namespace
