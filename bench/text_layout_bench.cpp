// Text layout and drawing per glyph: a text renderer of 100, 1,000 or 10,000 glyphs, laid out
// again and drawn into a 1024 x 1024 render texture every iteration (two texts of the same
// length take turns, so every iteration lays out), and the layout alone. The anchor copies each
// glyph's bitmap into a byte buffer: the least any text drawing can cost. ns_per_glyph should stay
// flat across the lengths.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/render_texture.h"
#include "engine/graphics/texture2d.h"
#include "engine/text/render/font.h"
#include "engine/text/render/text_layout.h"
#include "engine/text/render/text_renderer.h"

namespace {

constexpr int kSide = 1024;
constexpr float kFontSize = 12.0f;

std::string Words(int glyphs, char first) {
  std::string text;
  text.reserve(static_cast<std::size_t>(glyphs));
  for (int i = 0; static_cast<int>(text.size()) < glyphs; ++i) {
    text.push_back(i % 6 == 5 ? ' ' : static_cast<char>(first + i % 20));
  }
  return text;
}

template <class Body>
void MeasurePerGlyph(benchmark::State& state, double glyphs, Body body) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) body();
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(glyphs));
  state.counters["ns_per_glyph"] =
      elapsed.count() / (static_cast<double>(state.iterations()) * glyphs);
}

void BM_TextLayoutAndDraw(benchmark::State& state) {
  const int glyphs = static_cast<int>(state.range(0));
  bench::BenchEngine engine;
  auto& target = engine::ObjectStore::Create<engine::RenderTexture>(kSide, kSide, 0);
  engine::SceneObject& eye = engine::SceneObject::Create("camera");
  eye.transform().SetPosition({0, 0, -10});
  engine::Camera& camera = eye.AddComponent<engine::Camera>();
  camera.SetOrthographic(true);
  camera.SetOrthographicSize(kSide / 2.0f);
  camera.SetTargetTexture(&target);
  camera.SetClearFlags(engine::CameraClearFlags::Nothing);
  camera.SetEnabled(false);  // rendered by hand

  auto& words = engine::SceneObject::Create("words").AddComponent<engine::TextRenderer>();
  words.transform().SetPosition({-kSide / 2.0f, kSide / 2.0f, 0});
  words.SetAlignment(engine::TextAnchor::UpperLeft);
  words.SetPixelsPerUnit(1.0f);
  words.SetFontSize(kFontSize);
  words.SetWrapWidth(kSide);
  const std::string texts[2] = {Words(glyphs, 'a'), Words(glyphs, 'A')};
  int turn = 0;
  MeasurePerGlyph(state, glyphs, [&] {
    words.SetText(texts[turn ^= 1]);
    camera.Render();
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_TextLayoutAndDraw)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The layout alone, without drawing: what a label pays when its text changes.
void BM_TextLayoutOnly(benchmark::State& state) {
  const int glyphs = static_cast<int>(state.range(0));
  bench::BenchEngine engine;
  engine::TextSettings settings;
  settings.fontSize = kFontSize;
  settings.wrapWidth = kSide;
  const std::string text = Words(glyphs, 'a');
  engine::TextLayout layout;
  MeasurePerGlyph(state, glyphs, [&] {
    layout.Rebuild(text, settings);
    benchmark::DoNotOptimize(layout.glyphs().data());
  });
}
BENCHMARK(BM_TextLayoutOnly)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The anchor: the same glyph bitmaps copied row by row into a frame of bytes.
void BM_PlainGlyphCopy(benchmark::State& state) {
  const int glyphs = static_cast<int>(state.range(0));
  bench::BenchEngine engine;
  engine::Font& font = *engine::Font::Default();
  const int size = engine::Font::ClampPixelSize(kFontSize);
  std::vector<const engine::Glyph*> line;
  const std::string text = Words(glyphs, 'a');
  for (const char c : text) line.push_back(&font.GetGlyph(static_cast<char32_t>(c), size));
  std::vector<std::uint8_t> frame(static_cast<std::size_t>(kSide) * kSide);
  MeasurePerGlyph(state, glyphs, [&] {
    int x = 0;
    int y = 0;
    for (const engine::Glyph* glyph : line) {
      if (x + glyph->advance >= kSide) x = 0, y = (y + 16) % (kSide - 16);
      if (glyph->page >= 0) {
        const auto& texels = font.page(glyph->page).storage();
        const int u = static_cast<int>(glyph->uv.x * engine::Font::kPageSize);
        const int v = static_cast<int>(glyph->uv.y * engine::Font::kPageSize);
        for (int row = 0; row < glyph->height; ++row) {
          const std::uint8_t* from =
              texels.data() + static_cast<std::size_t>(v + row) * engine::Font::kPageSize + u;
          std::copy(from, from + glyph->width,
                    frame.data() + static_cast<std::size_t>(y + row) * kSide + x);
        }
      }
      x += glyph->advance;
    }
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_PlainGlyphCopy)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
