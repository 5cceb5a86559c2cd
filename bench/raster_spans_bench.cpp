// Sprites on a 1920 x 1080 target: 100, 500 and 2,500 sprites of 64 x 64 texels, drawn one texel
// to a pixel at places off the pixel grid, so bilinear filtering does real work. Four kinds: the
// sprite shader (alpha blended, a texture with soft edges) and the unlit shader (opaque), each
// with a bilinear and a point-filtered texture. ns_per_pixel is per sprite pixel (the frame's
// clear included) and should stay flat across the counts; the target is large enough to be drawn
// on the workers. The CPU column is the process's, every thread's share.
// Anchors in the same run, one thread: the frame cleared, then the same sprite rectangles
// written by a plain loop, an integer alpha blend of the nearest texel per pixel (for the alpha
// kinds) or a memcpy of each row (for the opaque ones); and a memset of the frame alone.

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

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kSide = 64;

struct Placement {
  float x;
  float y;
};

// Sprite centres inside the target, off the pixel grid, the same in the engine run and its
// anchor.
std::vector<Placement> Placements(int count) {
  std::mt19937 random(17);
  std::uniform_real_distribution<float> x(kSide / 2.0f, kWidth - kSide / 2.0f - 1.0f);
  std::uniform_real_distribution<float> y(kSide / 2.0f, kHeight - kSide / 2.0f - 1.0f);
  std::vector<Placement> placements(static_cast<std::size_t>(count));
  for (Placement& p : placements) p = {x(random), y(random)};
  return placements;
}

// Colours that change from texel to texel; soft edges when `alpha`, else opaque.
engine::Texture2D& SpriteTexture(bool alpha, engine::FilterMode filter) {
  auto& texture = engine::ObjectStore::Create<engine::Texture2D>(kSide, kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / kSide * 2 - 1;
      const float dy = (static_cast<float>(y) + 0.5f) / kSide * 2 - 1;
      const float edge = std::min(1.0f, std::max(0.0f, 1.2f - std::sqrt(dx * dx + dy * dy)));
      texture.SetPixel(
          x, y,
          engine::Color(0.2f + 0.6f * static_cast<float>(x) / kSide,
                        0.3f + 0.5f * static_cast<float>(y) / kSide,
                        static_cast<float>((x * 7 + y * 3) % 16) / 16.0f, alpha ? edge : 1.0f));
    }
  }
  texture.SetFilterMode(filter);
  texture.Apply();
  return texture;
}

template <class Body>
void MeasurePerPixel(benchmark::State& state, double pixels, Body body) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) body();
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  const double frame = elapsed.count() / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pixels));
  state.counters["ns_per_pixel"] = frame / pixels;
  state.counters["ms_per_frame"] = frame / 1e6;
}

double SpritePixels(int sprites) { return static_cast<double>(sprites) * kSide * kSide; }

// range(0): sprites; range(1): 1 for the alpha-blended sprite shader, 0 for the opaque unlit one;
// range(2): 1 for point filtering, 0 for bilinear.
void BM_SpriteSpans(benchmark::State& state) {
  const int sprites = static_cast<int>(state.range(0));
  const bool alpha = state.range(1) != 0;
  const bool point = state.range(2) != 0;
  bench::BenchEngine engine;
  auto& target = engine::ObjectStore::Create<engine::RenderTexture>(kWidth, kHeight, 0);
  engine::SceneObject& eye = engine::SceneObject::Create("camera");
  eye.transform().SetPosition({kWidth / 2.0f, kHeight / 2.0f, -10});
  engine::Camera& camera = eye.AddComponent<engine::Camera>();
  camera.SetOrthographic(true);
  camera.SetOrthographicSize(kHeight / 2.0f);  // one unit to a pixel
  camera.SetTargetTexture(&target);
  camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
  camera.SetEnabled(false);  // rendered by hand

  engine::Texture2D& texture =
      SpriteTexture(alpha, point ? engine::FilterMode::Point : engine::FilterMode::Bilinear);
  engine::Sprite& sprite =
      engine::Sprite::Create(texture, engine::Rect(0, 0, kSide, kSide), {0.5f, 0.5f}, 1.0f, 0,
                             engine::SpriteMeshType::FullRect);
  engine::Material* material = nullptr;
  if (!alpha) {
    material = &engine::ObjectStore::Create<engine::Material>(
        *engine::Shader::Find(engine::BuiltinShaders::kUnlit));
  }
  for (const Placement& p : Placements(sprites)) {
    auto& object = engine::SceneObject::Create("sprite");
    object.transform().SetPosition({p.x, p.y, 0});
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(&sprite);
    if (material != nullptr) renderer.SetSharedMaterial(material);
    if (alpha) renderer.SetColor(engine::Color(1.0f, 0.9f, 0.8f, 0.9f));
  }
  MeasurePerPixel(state, SpritePixels(sprites), [&] {
    camera.Render();
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_SpriteSpans)
    ->ArgNames({"sprites", "alpha", "point"})
    ->ArgsProduct({{100, 500, 2500}, {1, 0}, {0, 1}})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The sprites' rectangles in whole pixels, as the rasterizer covers them (centres inside).
struct PixelRect {
  int x0;
  int y0;
};

std::vector<PixelRect> PixelRects(int count) {
  std::vector<PixelRect> rects;
  for (const Placement& p : Placements(count)) {
    rects.push_back({static_cast<int>(std::lround(p.x - kSide / 2.0f)),
                     static_cast<int>(std::lround(p.y - kSide / 2.0f))});
  }
  return rects;
}

std::vector<std::uint8_t> TexelBytes(bool alpha) {
  std::vector<std::uint8_t> texels(static_cast<std::size_t>(kSide) * kSide * 4);
  for (std::size_t i = 0; i < texels.size(); ++i) {
    texels[i] = static_cast<std::uint8_t>(alpha || i % 4 != 3 ? (i * 37 + i / 256) : 255);
  }
  return texels;
}

// The alpha anchor: clear, then for each pixel the nearest texel tinted and blended in integers.
void BM_SpanAnchor_IntegerBlend(benchmark::State& state) {
  const int sprites = static_cast<int>(state.range(0));
  const std::vector<PixelRect> rects = PixelRects(sprites);
  const std::vector<std::uint8_t> texels = TexelBytes(true);
  std::vector<std::uint8_t> frame(static_cast<std::size_t>(kWidth) * kHeight * 4);
  const std::uint32_t tint[4] = {256, 230, 205, 230};  // the tint of the engine run, in 1/256
  MeasurePerPixel(state, SpritePixels(sprites), [&] {
    std::memset(frame.data(), 0x20, frame.size());
    for (const PixelRect& r : rects) {
      for (int row = 0; row < kSide; ++row) {
        std::uint8_t* out =
            frame.data() + (static_cast<std::size_t>(r.y0 + row) * kWidth + r.x0) * 4;
        const std::uint8_t* in = texels.data() + static_cast<std::size_t>(row) * kSide * 4;
        for (int x = 0; x < kSide * 4; x += 4) {
          const std::uint32_t a = (in[x + 3] * tint[3]) >> 8;
          for (int c = 0; c < 3; ++c) {
            const std::uint32_t s = (in[x + c] * tint[c]) >> 8;
            out[x + c] = static_cast<std::uint8_t>((s * a + out[x + c] * (255 - a) + 127) / 255);
          }
          out[x + 3] = static_cast<std::uint8_t>(a + (out[x + 3] * (255 - a) + 127) / 255);
        }
      }
    }
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_SpanAnchor_IntegerBlend)->Arg(100)->Arg(500)->Arg(2500)->Unit(benchmark::kMillisecond);

// The opaque anchor: clear, then each sprite row copied.
void BM_SpanAnchor_MemcpyRows(benchmark::State& state) {
  const int sprites = static_cast<int>(state.range(0));
  const std::vector<PixelRect> rects = PixelRects(sprites);
  const std::vector<std::uint8_t> texels = TexelBytes(false);
  std::vector<std::uint8_t> frame(static_cast<std::size_t>(kWidth) * kHeight * 4);
  MeasurePerPixel(state, SpritePixels(sprites), [&] {
    std::memset(frame.data(), 0x20, frame.size());
    for (const PixelRect& r : rects) {
      for (int row = 0; row < kSide; ++row) {
        std::memcpy(frame.data() + (static_cast<std::size_t>(r.y0 + row) * kWidth + r.x0) * 4,
                    texels.data() + static_cast<std::size_t>(row) * kSide * 4, kSide * 4);
      }
    }
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_SpanAnchor_MemcpyRows)->Arg(100)->Arg(500)->Arg(2500)->Unit(benchmark::kMillisecond);

void BM_SpanAnchor_MemsetFrame(benchmark::State& state) {
  std::vector<std::uint8_t> frame(static_cast<std::size_t>(kWidth) * kHeight * 4);
  for (auto _ : state) {
    std::memset(frame.data(), static_cast<int>(state.iterations() & 0xFF), frame.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(frame.size()));
}
BENCHMARK(BM_SpanAnchor_MemsetFrame)->Unit(benchmark::kMillisecond);

}  // namespace
