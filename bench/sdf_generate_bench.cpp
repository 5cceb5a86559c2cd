// Distance-field generation at the authoring defaults (32 pixels inside, 32 outside, refinement
// below 32), per megapixel, for square sprite pictures of 512, 1024 and 2048 pixels a side: an
// anti-aliased disc with a ring cut out, so every size has the same share of edge pixels per
// outline length. Both transforms are linear, so ms_per_MP should stay flat. The anchor copies
// the picture (16 bytes a pixel) in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "toolkit/images/rgba_image.h"
#include "toolkit/sdf/zarn_sdf_generator.h"

namespace {

using Zarn::Fx::Sprites::RGBAImage;

RGBAImage Shape(int size) {
  RGBAImage image(size, size);
  const float centre = static_cast<float>(size) / 2.0f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - centre;
      const float dy = static_cast<float>(y) + 0.5f - centre;
      const float r = std::sqrt(dx * dx + dy * dy) / centre;
      // Covered inside 0.8 of the half-size, except a ring from 0.4 to 0.5; one pixel of ramp.
      const float pixel = 1.0f / centre;
      const float disc = std::clamp((0.8f - r) / pixel + 0.5f, 0.0f, 1.0f);
      const float ring = std::clamp((std::fabs(r - 0.45f) - 0.05f) / pixel + 0.5f, 0.0f, 1.0f);
      image(x, y) = {0.9f, 0.4f, 0.1f, disc * ring};
    }
  }
  return image;
}

template <class Body>
void MeasurePerMegapixel(benchmark::State& state, double pixels, Body body) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) body();
  const std::chrono::duration<double, std::milli> elapsed =
      std::chrono::steady_clock::now() - start;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pixels));
  state.counters["ms_per_MP"] =
      elapsed.count() / (static_cast<double>(state.iterations()) * pixels / 1e6);
}

void BM_SdfGenerateDefaults(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const RGBAImage source = Shape(size);
  MeasurePerMegapixel(state, static_cast<double>(size) * size, [&] {
    RGBAImage result =
        Zarn::Fx::Sprites::SdfPipeline::ZarnSdfGenerator::Generate(source, 32, 32, 32);
    benchmark::DoNotOptimize(result);
  });
}
BENCHMARK(BM_SdfGenerateDefaults)
    ->ArgName("size")
    ->Arg(512)
    ->Arg(1024)
    ->Arg(2048)
    ->Unit(benchmark::kMillisecond);

void BM_CopyPicture(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const RGBAImage source = Shape(size);
  MeasurePerMegapixel(state, static_cast<double>(size) * size, [&] {
    RGBAImage copy = source;
    benchmark::DoNotOptimize(copy);
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_CopyPicture)
    ->ArgName("size")
    ->Arg(512)
    ->Arg(1024)
    ->Arg(2048)
    ->Unit(benchmark::kMillisecond);

}  // namespace
