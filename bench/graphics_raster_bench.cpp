// The CPU rasterizer at the painters' scale. Brush stamps: a 2048 x 1536 render texture that
// keeps its picture, with 20, 200 or 2,000 round stamps (48 pixels across) a frame, alone and
// behind the full-picture mask pass that confines them to a region; the anchor is memset of the
// same 12 MiB, the least a frame that touches every pixel can cost. Sprite batch: 100, 1,000
// and 10,000 quads of 16 x 16 pixels from one texture on a 1024 x 768 target, against a plain
// loop filling the same pixels. Per-item costs (ns_per_stamp, ns_per_quad) should stay flat
// across the sizes; a masked frame adds one fixed full-picture pass, which dominates the
// per-stamp figure at 20 stamps. Targets this large are drawn in bands on the engine workers.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "bench_engine.h"
#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/material.h"
#include "engine/graphics/render_texture.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/texture2d.h"

namespace {

// Both the stamp frame and its memset anchor take these sizes, so a change here keeps the two
// comparable. They should stay divisible by 4, because the mask texture is built at a quarter of
// each side.
constexpr int kPaintWidth = 2048;
constexpr int kPaintHeight = 1536;

// A soft round brush: alpha falls off towards the rim.
engine::Texture2D& Brush(int size) {
  auto& texture = engine::ObjectStore::Create<engine::Texture2D>(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Takes the pixel's centre and maps it to -1..1: with size 48, column 0 gives 0.5 / 48 * 2 -
      // 1 = -0.979 and column 47 gives +0.979, so the brush is symmetric.
      const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
      const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
      // Corner pixels lie about 1.38 from the centre, so without the clamp their alpha would be
      // negative.
      const float alpha = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
      texture.SetPixel(x, y, engine::Color(1, 1, 1, alpha));
    }
  }
  return texture;
}

// Gives every benchmark here the same pixel-exact view. Callers may replace the clear flags
// afterwards, and they draw by calling Render themselves.
engine::Camera& PixelCamera(engine::RenderTexture& target) {
  engine::SceneObject& eye = engine::SceneObject::Create("camera");
  eye.transform().SetPosition({0, 0, -10});
  engine::Camera& camera = eye.AddComponent<engine::Camera>();
  camera.SetOrthographic(true);
  // The size is half the visible height: for a target 1536 high it is 768, and the view spans 1536
  // units over 1536 pixels.
  camera.SetOrthographicSize(static_cast<float>(target.height()) / 2);  // 1 unit = 1 pixel
  camera.SetTargetTexture(&target);
  // With nothing cleared, each frame draws over the last one; the masked stamps and the sprite
  // batch choose other flags.
  camera.SetClearFlags(engine::CameraClearFlags::Nothing);
  camera.SetEnabled(false);  // rendered by hand
  return camera;
}

// Only the kept-or-discarded outcome matters, since the mask shader has colour writes off. A
// discarded fragment leaves the stencil as it was, so stamps stay shut out there.
engine::Color RegionMask(const engine::FragIn& in, const engine::MaterialView& material) {
  return material.Sample(0, in.uv).a > 0.5f ? engine::Color::white : engine::kDiscard;
}

// The tint scales alpha too: a tint alpha of 0.5 halves the brush's own falloff.
engine::Color Stamp(const engine::FragIn& in, const engine::MaterialView& material) {
  return material.Sample(0, in.uv) * in.color;
}

// Runs the benchmark loop itself and divides its wall time by iterations times items, so 10
// iterations of 200 items in 4 ms give 2,000 ns. Wall time also covers waiting for drawing done on
// worker threads. Items must not be zero, and all setup belongs before the call.
template <class Body>
void MeasurePer(benchmark::State& state, const char* counter, double items, Body body) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) body();
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(items));
  state.counters[counter] = elapsed.count() / (static_cast<double>(state.iterations()) * items);
}

void BM_BrushStamps(benchmark::State& state) {
  const int stamps = static_cast<int>(state.range(0));
  const bool masked = state.range(1) != 0;
  bench::BenchEngine engine;
  auto& target = engine::ObjectStore::Create<engine::RenderTexture>(kPaintWidth, kPaintHeight, 32);
  // Clears the colour once, outside the timing; from here on the stamps of successive frames pile
  // up on the same picture.
  target.Clear(true, true, engine::Color::white);
  engine::Camera& camera = PixelCamera(target);

  engine::Shader stampShader;
  stampShader.name = "Bench/Stamp";
  stampShader.fragment = &Stamp;
  stampShader.properties = {engine::ShaderProperty::Texture("_MainTex")};
  if (masked) {
    // Stamps pass only where the stencil already holds 1, the value the mask shader writes. The
    // two references have to stay equal.
    stampShader.stencil.compare = engine::CompareFunction::Equal;
    stampShader.stencil.reference = 1;
    // Replaces the Nothing from PixelCamera, yet still leaves colour out of the clear, so the
    // picture survives between frames.
    camera.SetClearFlags(engine::CameraClearFlags::Depth);
    engine::Shader maskShader;
    maskShader.name = "Bench/Mask";
    maskShader.fragment = &RegionMask;
    // The mask must mark the stencil without painting over the picture.
    maskShader.colorWrite = false;
    maskShader.stencil.pass = engine::StencilOp::Replace;
    maskShader.stencil.reference = 1;
    maskShader.properties = {engine::ShaderProperty::Texture("_MainTex")};
    auto& regions = engine::ObjectStore::Create<engine::Texture2D>(
        kPaintWidth / 4, kPaintHeight / 4, engine::TextureFormat::Alpha8);
    for (int y = 0; y < regions.height(); ++y) {
      for (int x = 0; x < regions.width(); ++x) {
        // A checkerboard of 64-texel squares: x = 70, y = 10 gives 1 + 0, odd, so open; x = 70, y
        // = 70 gives 1 + 1, even, so closed. Half of the 8 x 6 squares let stamps through.
        regions.SetPixel(x, y, engine::Color(0, 0, 0, (x / 64 + y / 64) % 2 ? 1.0f : 0.0f));
      }
    }
    auto& mask = engine::SceneObject::Create("mask").AddComponent<engine::SpriteRenderer>();
    // At 0.25 pixels per unit the 512 x 384 texture spans 2048 x 1536 units, exactly the camera's
    // view, so each mask square covers 256 x 256 target pixels.
    mask.SetSprite(&engine::Sprite::Create(regions,
                                           engine::Rect(0, 0, static_cast<float>(regions.width()),
                                                        static_cast<float>(regions.height())),
                                           {0.5f, 0.5f}, 0.25f, 0,
                                           engine::SpriteMeshType::FullRect));
    mask.SetSharedMaterial(
        &engine::ObjectStore::Create<engine::Material>(engine::Shader::Register(maskShader)));
  }
  // One material serves all stamps. The stencil fields above have to be filled in before the
  // shader is registered here.
  auto& stampMaterial =
      engine::ObjectStore::Create<engine::Material>(engine::Shader::Register(stampShader));
  engine::Sprite& brush =
      engine::Sprite::Create(Brush(48), engine::Rect(0, 0, 48, 48), {0.5f, 0.5f}, 1.0f, 0,
                             engine::SpriteMeshType::FullRect);
  // The fixed seed repeats the same layout in every run, so timings differ by the work and not by
  // the placement.
  std::mt19937 random(5);
  // Centres range over the whole picture, so a stamp near an edge can lose up to half its width to
  // clipping.
  std::uniform_real_distribution<float> x(-kPaintWidth / 2.0f, kPaintWidth / 2.0f);
  std::uniform_real_distribution<float> y(-kPaintHeight / 2.0f, kPaintHeight / 2.0f);
  for (int i = 0; i < stamps; ++i) {
    auto& object = engine::SceneObject::Create("stamp");
    object.transform().SetPosition({x(random), y(random), 0});
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(&brush);
    renderer.SetSharedMaterial(&stampMaterial);
    renderer.SetColor(engine::Color(0.8f, 0.2f, 0.3f, 0.5f));
    // Puts the stamps after the mask, which keeps its default order; drawn earlier, they would be
    // tested against a stencil not yet marked.
    renderer.SetSortingOrder(1);
  }
  MeasurePer(state, "ns_per_stamp", stamps, [&] {
    camera.Render();
    benchmark::ClobberMemory();
  });
  // Has to follow MeasurePer, which fills in the counter read here: 2,000 ns per stamp times 200
  // stamps is 0.4 ms.
  state.counters["ms_per_frame"] = state.counters["ns_per_stamp"] * stamps / 1e6;
}
// The product gives six runs: range(0) is the stamp count and range(1) switches the mask on.
BENCHMARK(BM_BrushStamps)
    ->ArgNames({"stamps", "masked"})
    ->ArgsProduct({{20, 200, 2000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_MemsetPaintFrame(benchmark::State& state) {
  std::vector<std::uint8_t> frame(static_cast<std::size_t>(kPaintWidth) * kPaintHeight * 4);
  for (auto _ : state) {
    std::memset(frame.data(), static_cast<int>(state.iterations() & 0xFF), frame.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(frame.size()));
}
BENCHMARK(BM_MemsetPaintFrame)->Unit(benchmark::kMillisecond);

// Shared by the sprite batch and its plain-loop anchor, so both touch a target and quads of the
// same size.
constexpr int kBatchWidth = 1024;
constexpr int kBatchHeight = 768;
constexpr int kQuadSide = 16;

void BM_SpriteBatch(benchmark::State& state) {
  const int quads = static_cast<int>(state.range(0));
  bench::BenchEngine engine;
  auto& target = engine::ObjectStore::Create<engine::RenderTexture>(kBatchWidth, kBatchHeight, 0);
  engine::Camera& camera = PixelCamera(target);
  // Each frame starts from a cleared target; the anchor's memset stands for this cost.
  camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
  auto& sheet = engine::ObjectStore::Create<engine::Texture2D>(64, 64);
  for (int i = 0; i < 64 * 64; ++i) {
    // All texels are opaque. Red cycles through five steps from 0.2 to 0.6, and as 64 is not a
    // multiple of 5 the pattern shifts from row to row.
    sheet.SetPixel(i % 64, i / 64, engine::Color(0.2f + (i % 5) * 0.1f, 0.5f, 0.7f, 1.0f));
  }
  // Uses a 16 x 16 patch from inside the sheet, drawn at one texel per pixel.
  engine::Sprite& sprite =
      engine::Sprite::Create(sheet, engine::Rect(16, 16, kQuadSide, kQuadSide), {0.5f, 0.5f}, 1.0f,
                             0, engine::SpriteMeshType::FullRect);
  std::mt19937 random(9);
  std::uniform_real_distribution<float> x(-kBatchWidth / 2.0f, kBatchWidth / 2.0f);
  std::uniform_real_distribution<float> y(-kBatchHeight / 2.0f, kBatchHeight / 2.0f);
  for (int i = 0; i < quads; ++i) {
    auto& object = engine::SceneObject::Create("quad");
    object.transform().SetPosition({x(random), y(random), 0});
    object.AddComponent<engine::SpriteRenderer>().SetSprite(&sprite);
  }
  MeasurePer(state, "ns_per_quad", quads, [&] {
    camera.Render();
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_SpriteBatch)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The anchor: the same quads' pixels written by a plain loop, after clearing the target.
void BM_PlainQuadFill(benchmark::State& state) {
  const int quads = static_cast<int>(state.range(0));
  std::vector<std::uint8_t> frame(static_cast<std::size_t>(kBatchWidth) * kBatchHeight * 4);
  std::mt19937 random(9);
  // The upper bounds, 1008 and 752, keep every quad wholly inside the frame. The fill loop relies
  // on this, as it does no clipping.
  std::uniform_int_distribution<int> x(0, kBatchWidth - kQuadSide);
  std::uniform_int_distribution<int> y(0, kBatchHeight - kQuadSide);
  std::vector<std::pair<int, int>> corners;
  for (int i = 0; i < quads; ++i) corners.emplace_back(x(random), y(random));
  const std::uint8_t texel[4] = {80, 128, 180, 255};
  MeasurePer(state, "ns_per_quad", quads, [&] {
    std::memset(frame.data(), 0, frame.size());
    for (const auto& [cx, cy] : corners) {
      for (int row = 0; row < kQuadSide; ++row) {
        // Byte offset of the row's first pixel: cx = 5, cy = 10, row = 2 gives (12 * 1024 + 5) * 4
        // = 49,172.
        std::uint8_t* line =
            frame.data() + (static_cast<std::size_t>(cy + row) * kBatchWidth + cx) * 4;
        for (int column = 0; column < kQuadSide; ++column) std::memcpy(line + column * 4, texel, 4);
      }
    }
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_PlainQuadFill)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
