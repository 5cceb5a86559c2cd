// A palette picture made into its full-colour ARGB32 texture (what a line-art sprite shows),
// against memcpy of the texture's bytes, at 512, 1024 and 2048 pixels a side. Each iteration
// makes the texture, fills it from the palette and destroys it, as a reload does; the per-pixel
// cost should stay flat across sizes and within a small factor of the copy.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench_engine.h"
#include "engine/core/destroy.h"
#include "engine/graphics/texture2d.h"
#include "toolkit/coloring/rgba_palette_image.h"

namespace {

using Zarn::Game::Coloring::Core::RGBAColor;
using Zarn::Game::Coloring::Core::RGBAPaletteImage;

// Sixteen grey levels in diagonal bands, so neighbouring pixels differ as line art does at its
// strokes.
RGBAPaletteImage Banded(std::int32_t size) {
  std::vector<RGBAColor> palette;
  for (int i = 0; i < 16; ++i) {
    const auto level = static_cast<std::uint8_t>(i * 17);
    palette.emplace_back(level, level, level, 255);
  }
  RGBAPaletteImage picture(size, size, palette);
  for (std::int32_t y = 0; y < size; ++y) {
    for (std::int32_t x = 0; x < size; ++x) {
      picture(x, y) = static_cast<std::uint8_t>(((x + y) / 7) % 16);
    }
  }
  return picture;
}

template <class Body>
void MeasurePerPixel(benchmark::State& state, std::int64_t pixels, Body body) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) body();
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  state.SetBytesProcessed(state.iterations() * pixels * 4);
  state.counters["ns_per_px"] =
      elapsed.count() / (static_cast<double>(state.iterations()) * static_cast<double>(pixels));
}

void BM_PaletteImageToTexture(benchmark::State& state) {
  const auto size = static_cast<std::int32_t>(state.range(0));
  bench::BenchEngine engine;
  const RGBAPaletteImage picture = Banded(size);
  MeasurePerPixel(state, std::int64_t{size} * size, [&] {
    engine::Texture2D& texture = picture.ToTexture();
    benchmark::DoNotOptimize(texture.storage().data());
    engine::DestroyNow(texture);
  });
}
BENCHMARK(BM_PaletteImageToTexture)->ArgName("size")->Arg(512)->Arg(1024)->Arg(2048);

// The anchor: copying the texture's bytes (4 a pixel). The target starts 64 bytes into its
// buffer, away from the 4 KiB aliasing that slows some processors' copies.
void BM_MemcpyTextureBytes(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  const std::vector<std::uint8_t> source(size * size * 4, 7);
  std::vector<std::uint8_t> buffer(source.size() + 64);
  std::uint8_t* target = buffer.data() + 64;
  MeasurePerPixel(state, static_cast<std::int64_t>(size * size), [&] {
    std::memcpy(target, source.data(), source.size());
    benchmark::DoNotOptimize(target);
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_MemcpyTextureBytes)->ArgName("size")->Arg(512)->Arg(1024)->Arg(2048);

}  // namespace
