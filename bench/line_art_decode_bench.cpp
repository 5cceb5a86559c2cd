// Reading a line-art file into a palette picture, against memcpy of the same number of output
// bytes. The pictures are tiled rings with anti-aliased 4-pixel strokes on an empty background,
// drawn at a fixed stroke size so every size has the same run density; decoding cost per pixel
// must therefore stay flat from 512 x 512 to 2048 x 2048.
//
// The creative minigames' labelling pass (regions found by flood fill, then ink pixels given the
// nearest region) runs over the same rings drawn as line art, against memcpy of its 32-bit
// pixels; its cost per pixel must stay flat too.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/math/color.h"
#include "minigames/creative/line_art/data_map_2d.h"
#include "minigames/creative/line_art/line_art_steps.h"
#include "toolkit/coloring/rgba_palette_image.h"

namespace {

using Zarn::Game::Coloring::Core::RGBAColor;
using Zarn::Game::Coloring::Core::RGBAPaletteImage;
using Zarn::Game::Coloring::Core::RLECompression::RLEFormat;

// The stroke's coverage at (x, y), 0 to 1.
float RingCoverage(std::int32_t x, std::int32_t y) {
  const float dx = static_cast<float>(x % 100) - 50.0f;
  const float dy = static_cast<float>(y % 100) - 50.0f;
  const float fromStroke = std::fabs(std::sqrt(dx * dx + dy * dy) - 40.0f);
  return 1.0f - fromStroke / 2.5f;  // stroke about 4-5 pixels wide
}

// Rings of radius 40 on a 100-pixel grid; levels rise from 1 at the stroke edge to `levels` at
// its core, 0 elsewhere.
RGBAPaletteImage LineArt(std::int32_t size, int levels) {
  std::vector<RGBAColor> palette;
  for (int i = 0; i <= levels; ++i) {
    palette.emplace_back(0, 0, 0, static_cast<std::uint8_t>(i * 255 / levels));
  }
  RGBAPaletteImage picture(size, size, palette);
  for (std::int32_t y = 0; y < size; ++y) {
    for (std::int32_t x = 0; x < size; ++x) {
      const float coverage = RingCoverage(x, y);
      if (coverage > 0.0f) {
        picture(x, y) = static_cast<std::uint8_t>(1 + static_cast<int>(coverage * (levels - 1)));
      }
    }
  }
  return picture;
}

int LevelsOf(RLEFormat format) {
  switch (format) {
    case RLEFormat::RLEAdaptive4Bpp:
      return 16;
    case RLEFormat::RLEAdaptive2Bpp:
      return 4;
    default:
      return 3;
  }
}

// Runs the measured loop and reports it per pixel: bytes_per_second counts the picture bytes
// made, ns_per_px the wall time each pixel took.
template <class Body>
void MeasurePerPixel(benchmark::State& state, std::int64_t pixels, Body body) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) body();
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  state.SetBytesProcessed(state.iterations() * pixels);
  state.counters["ns_per_px"] =
      elapsed.count() / (static_cast<double>(state.iterations()) * static_cast<double>(pixels));
}

void BM_DecodeLineArt(benchmark::State& state) {
  const auto format = static_cast<RLEFormat>(state.range(0));
  const auto size = static_cast<std::int32_t>(state.range(1));
  const std::vector<std::uint8_t> file = LineArt(size, LevelsOf(format)).EncodeToRLE(format);
  MeasurePerPixel(state, std::int64_t{size} * size, [&] {
    RGBAPaletteImage picture(file);
    benchmark::DoNotOptimize(picture);
    benchmark::ClobberMemory();
  });
  state.counters["file_KiB"] = static_cast<double>(file.size()) / 1024.0;
}
BENCHMARK(BM_DecodeLineArt)
    ->ArgNames({"format", "size"})
    ->ArgsProduct({{static_cast<int>(RLEFormat::RLE64),
                    static_cast<int>(RLEFormat::RLEAdaptive4Bpp),
                    static_cast<int>(RLEFormat::RLE256)},
                   {512, 1024, 2048}});

// The anchor: copying as many bytes as the decoded picture holds. The target starts 64 bytes
// into its buffer: two page-aligned buffers a multiple of 4 KiB apart make `rep movsb` ten times
// slower on some processors, which would flatter the decoder.
void BM_MemcpyPictureBytes(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  const std::vector<std::uint8_t> source(size * size, 7);
  std::vector<std::uint8_t> buffer(size * size + 64);
  std::uint8_t* target = buffer.data() + 64;
  MeasurePerPixel(state, static_cast<std::int64_t>(size * size), [&] {
    std::memcpy(target, source.data(), source.size());
    benchmark::DoNotOptimize(target);
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_MemcpyPictureBytes)->ArgName("size")->Arg(512)->Arg(1024)->Arg(2048);

// The rings as line-art values, two bits each: 0 in the stroke's core (a band of pure ink no
// 4-connected path crosses), 1 and 2 at its edges, 3 for paper. Each ring's inside is a region,
// and the paper around the rings is one more.
std::vector<std::uint8_t> LineArtValues(std::int32_t size) {
  std::vector<std::uint8_t> values(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  for (std::int32_t y = 0; y < size; ++y) {
    for (std::int32_t x = 0; x < size; ++x) {
      const float coverage = RingCoverage(x, y);
      const int ink = coverage > 0.0f ? 1 + static_cast<int>(coverage * 3.0f) : 0;
      values[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
             static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(3 - std::min(ink, 3));
    }
  }
  return values;
}

void BM_LabelLineArtRegions(benchmark::State& state) {
  namespace Coloring = TuffinWickley::Minigames::Coloring;
  const auto size = static_cast<std::int32_t>(state.range(0));
  const std::vector<std::uint8_t> values = LineArtValues(size);
  std::vector<engine::Color32> pixels(values.size());
  int regions = 0;
  MeasurePerPixel(state, std::int64_t{size} * size, [&] {
    const Coloring::DataMap2D<engine::Color32> map(pixels, size, size);
    regions = Coloring::LineArt::ConvertFills(values, 2, map);
    Coloring::LineArt::ExpandFillAreas(map);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  });
  state.counters["regions"] = regions;
}
BENCHMARK(BM_LabelLineArtRegions)->ArgName("size")->Arg(512)->Arg(1024)->Arg(2048);

// The labelling pass's anchor: copying its 32-bit pixels once, offset as above.
void BM_MemcpyRegionPixels(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  const std::vector<engine::Color32> source(size * size, engine::Color32(7, 7, 7, 7));
  std::vector<std::uint8_t> buffer(size * size * sizeof(engine::Color32) + 64);
  std::uint8_t* target = buffer.data() + 64;
  MeasurePerPixel(state, static_cast<std::int64_t>(size * size), [&] {
    std::memcpy(target, source.data(), source.size() * sizeof(engine::Color32));
    benchmark::DoNotOptimize(target);
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_MemcpyRegionPixels)->ArgName("size")->Arg(512)->Arg(1024)->Arg(2048);

}  // namespace
