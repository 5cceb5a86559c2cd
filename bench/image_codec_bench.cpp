// PNG decode and encode of square pictures of 512, 1024 and 2048 pixels a side through the
// engine's codec (with its row flip into the texture and the size checks), each beside libpng's
// simplified API alone on the same bytes, in the same run. ns_per_px should stay flat across
// sizes, and the codec should cost little more than libpng.

#include <png.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench_engine.h"
#include "engine/graphics/image_codec.h"
#include "engine/graphics/texture2d.h"

namespace {

// A painting-like picture: smooth shading with a few hard-edged strokes.
void Paint(engine::Texture2D& texture) {
  // The width serves as both sides, so the texture has to be square, as it is for every caller
  // here.
  const int size = texture.width();
  std::vector<engine::Color32> pixels(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Integer division cuts the picture into 37 x 53 blocks, and every seventh diagonal of
      // blocks is a stroke: x = 40, y = 320 gives 1 + 6 = 7, a stroke.
      const bool stroke = ((x / 37) + (y / 53)) % 7 == 0;
      // The shading stays within a byte: at size 512 the last column gives 511 * 255 / 512 = 254.
      pixels[static_cast<std::size_t>(y) * size + x] =
          stroke ? engine::Color32(200, 30, 40, 255)
                 : engine::Color32(static_cast<std::uint8_t>(x * 255 / size),
                                   static_cast<std::uint8_t>(y * 255 / size), 160, 255);
    }
  }
  texture.SetPixels32(pixels);
}

template <class Body>
void MeasurePerPixel(benchmark::State& state, double pixels, Body body) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) body();
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pixels));
  state.counters["ns_per_px"] =
      elapsed.count() / (static_cast<double>(state.iterations()) * pixels);
}

// The picture as a PNG (an engine must exist: textures are engine objects).
std::vector<std::uint8_t> PaintedPng(int size) {
  engine::Texture2D texture(size, size);
  Paint(texture);
  return engine::ImageCodec::EncodePng(texture);
}

void BM_PngDecode(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  // Declared before the texture, so it is also destroyed after it.
  bench::BenchEngine engine;
  const std::vector<std::uint8_t> png = PaintedPng(size);
  // The size says nothing about the picture, which must come from the PNG. Every iteration decodes
  // into this same texture.
  engine::Texture2D texture(1, 1);
  MeasurePerPixel(state, static_cast<double>(size) * size,
                  [&] { benchmark::DoNotOptimize(engine::ImageCodec::Decode(texture, png)); });
  state.counters["file_KiB"] = static_cast<double>(png.size()) / 1024.0;
}
BENCHMARK(BM_PngDecode)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

void BM_LibpngDecode(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  bench::BenchEngine engine;
  const std::vector<std::uint8_t> png = PaintedPng(size);
  // Four bytes per RGBA pixel, allocated once so that the timed part holds no allocation of the
  // output.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
  MeasurePerPixel(state, static_cast<double>(size) * size, [&] {
    png_image image;
    // libpng requires a zeroed structure with its version set before each read, so this is
    // repeated in every iteration.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // Reads the header and fills in the size and format, which is why the wanted format is set
    // only afterwards.
    png_image_begin_read_from_memory(&image, png.data(), png.size());
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means tightly packed rows, matching the buffer's size.
    benchmark::DoNotOptimize(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  });
}
BENCHMARK(BM_LibpngDecode)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

void BM_PngEncode(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  bench::BenchEngine engine;
  engine::Texture2D texture(size, size);
  Paint(texture);
  MeasurePerPixel(state, static_cast<double>(size) * size,
                  [&] { benchmark::DoNotOptimize(engine::ImageCodec::EncodePng(texture)); });
}
BENCHMARK(BM_PngEncode)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

void BM_LibpngEncode(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  bench::BenchEngine engine;
  engine::Texture2D texture(size, size);
  Paint(texture);
  // A reference into the texture, which must therefore stay alive and unchanged while the loop
  // runs.
  const std::vector<std::uint8_t>& pixels = texture.storage();
  std::vector<std::uint8_t> out;
  MeasurePerPixel(state, static_cast<double>(size) * size, [&] {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGBA;
    // An upper bound worked out from the width, height and format, so those are set first. It is
    // computed anew each time because the write replaces bytes with the actual length.
    png_alloc_size_t bytes = PNG_IMAGE_PNG_SIZE_MAX(image);
    // Only the first iteration allocates; later ones ask for the same size.
    out.resize(bytes);
    benchmark::DoNotOptimize(
        png_image_write_to_memory(&image, out.data(), &bytes, 0, pixels.data(), 0, nullptr));
  });
}
BENCHMARK(BM_LibpngEncode)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace
