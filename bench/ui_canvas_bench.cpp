// An overlay canvas of 500, 5,000 or 50,000 images (small squares in panels of ten, three levels
// deep), per element: laying the whole tree out after its root panel changed size, hit-testing
// one point (the canvas raycaster's walk over every element), and drawing the canvas onto the
// captured screen. Beside each, a plain anchor over a std::vector of the same rectangles: the
// same anchor arithmetic, the same point-in-rectangle tests, and filling the same pixels. The
// layout is measured once more with nothing changed since the last one, which should cost less.
// ns_per_element should stay flat across the counts.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "bench_engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/screen.h"
#include "engine/graphics/screen_capture.h"
#include "engine/input/raycast_result.h"
#include "engine/math/rect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kPerPanel = 10;
constexpr float kSide = 4.0f;

// Runs body once per benchmark iteration and times the whole loop itself, so the scene building
// its callers do beforehand stays out of ns_per_element. That counter is wall time, while the
// library's own items rate uses CPU time unless told otherwise.
template <class Body>
void MeasurePerElement(benchmark::State& state, double elements, Body body) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) body();
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(elements));
  // elements is a double so that this division keeps its fraction: 1,000 iterations over 500
  // elements divide the elapsed nanoseconds by 500,000.
  state.counters["ns_per_element"] =
      elapsed.count() / (static_cast<double>(state.iterations()) * elements);
}

// The scene object holds the returned component, so callers keep plain references and pointers to
// it and free nothing.
engine::RectTransform& Element(engine::Transform& parent, engine::Vec2 anchorMin,
                               engine::Vec2 anchorMax, engine::Vec2 size, engine::Vec2 at) {
  engine::SceneObject& object = engine::SceneObject::Create("element", parent);
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.SetAnchorMin(anchorMin);
  rect.SetAnchorMax(anchorMax);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(at);
  return rect;
}

// The canvas: a stretched root panel, panels of ten anchored across it, squares in each.
struct CanvasScene {
  explicit CanvasScene(int count) {
    engine::Screen::SetResolution(kScreenWidth, kScreenHeight);
    engine::SceneObject& object = engine::SceneObject::Create("canvas");
    canvas = &object.AddComponent<engine::Canvas>();
    raycaster = &object.AddComponent<engine::CanvasRaycaster>();
    canvas->UpdateLayoutNow();
    root = &Element(canvas->transform(), {0, 0}, {1, 1}, {-20, -20}, {0, 0});
    // Rounds up, so a count that is not a multiple of ten gets a last, partly filled panel: 23
    // gives (23 + 9) / 10 = 3 panels, holding 10, 10 and 3 squares. The panels and the root come
    // on top of count and are not counted as elements.
    const int panels = (count + kPerPanel - 1) / kPerPanel;
    int made = 0;
    for (int p = 0; p < panels; ++p) {
      // Panels fill a grid of 97 columns and 71 rows, row by row: panel 100 gets u = 3/97 and v =
      // 1/71. Positions repeat only after 97 x 71 = 6,887 panels, more than the 5,000 that the
      // largest size needs.
      const float u = static_cast<float>(p % 97) / 97.0f;
      const float v = static_cast<float>(p / 97 % 71) / 71.0f;
      engine::RectTransform& panel =
          Element(root->transform(), {u, v}, {u, v}, {kSide * kPerPanel, kSide}, {0, 0});
      for (int i = 0; i < kPerPanel && made < count; ++i, ++made) {
        // The offsets along the panel are 2, 6, up to 38, one square's width apart in a panel 40
        // wide.
        engine::RectTransform& square = Element(panel.transform(), {0, 0.5f}, {0, 0.5f},
                                                {kSide, kSide}, {kSide * (i + 0.5f), 0});
        square.sceneObject().AddComponent<engine::Image>().SetColor(
            engine::Color(0.2f, 0.5f, 0.9f, 0.8f));
      }
    }
    // Lays the finished tree out before any measuring, so BM_CanvasLayoutUnchanged has nothing new
    // to place even in its first iteration.
    canvas->UpdateLayoutNow();
  }
  engine::Canvas* canvas = nullptr;
  engine::CanvasRaycaster* raycaster = nullptr;
  engine::RectTransform* root = nullptr;
};

void BM_CanvasLayout(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  bench::BenchEngine engine;
  CanvasScene scene(count);
  bool wide = false;
  MeasurePerElement(state, count, [&] {
    // The scene is built with -20, so the first iteration already switches to -10, and no
    // iteration sets the size the root already has.
    wide = !wide;  // every anchor moves
    scene.root->SetSizeDelta({wide ? -10.0f : -20.0f, -20.0f});
    scene.canvas->UpdateLayoutNow();
  });
}

void BM_CanvasLayoutUnchanged(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  bench::BenchEngine engine;
  CanvasScene scene(count);
  MeasurePerElement(state, count, [&] { scene.canvas->UpdateLayoutNow(); });
}

void BM_CanvasHitTest(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  bench::BenchEngine engine;
  CanvasScene scene(count);
  std::vector<engine::RaycastResult> results;
  MeasurePerElement(state, count, [&] {
    // Clearing keeps the vector's capacity, so later iterations can reuse its memory.
    results.clear();
    scene.raycaster->Raycast({kScreenWidth * 0.5f, kScreenHeight * 0.5f}, results);
    benchmark::DoNotOptimize(results.data());
  });
}

void BM_CanvasDraw(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  bench::BenchEngine engine;
  CanvasScene scene(count);
  // The capture is opened and closed around the measurement, so neither call counts towards
  // ns_per_element.
  engine::ScreenCapture::Begin();
  const engine::Renderer* const drawn[] = {scene.canvas};
  MeasurePerElement(state, count, [&] { engine::ScreenCapture::DrawOverlay(drawn); });
  engine::ScreenCapture::End();
}

// Anchors: the same rectangles as plain records.
struct PlainElement {
  engine::Vec2 anchor;
  engine::Vec2 size;
  engine::Vec2 position;
  engine::Rect placed;
};

// Uses the panel grid of CanvasScene without the tree: element 23 belongs to panel 2, so its
// anchor is (2/97, 0) and its offset 4 x 3 = 12. The offsets start at 0 because they place a
// rectangle's corner. placed stays empty until a benchmark computes it.
std::vector<PlainElement> PlainElements(int count) {
  std::vector<PlainElement> elements(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int p = i / kPerPanel;
    elements[static_cast<std::size_t>(i)] = {
        {static_cast<float>(p % 97) / 97.0f, static_cast<float>(p / 97 % 71) / 71.0f},
        {kSide, kSide},
        {kSide * static_cast<float>(i % kPerPanel), 0},
        {}};
  }
  return elements;
}

void BM_PlainLayoutAnchor(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<PlainElement> elements = PlainElements(count);
  float width = 1000;
  MeasurePerElement(state, count, [&] {
    // Both widths are exact as floats, so the comparison is reliable and the width changes on each
    // iteration, as the root's does in BM_CanvasLayout.
    width = width == 1000 ? 1010 : 1000;
    for (PlainElement& e : elements) {
      const engine::Vec2 at(10 + width * e.anchor.x + e.position.x, 10 + 748 * e.anchor.y);
      e.placed = engine::Rect(at, e.size);
    }
    benchmark::DoNotOptimize(elements.data());
  });
}

void BM_PlainHitTestAnchor(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<PlainElement> elements = PlainElements(count);
  for (PlainElement& e : elements) {
    // Placed once, outside the measurement, inside the root's area: 1024 - 20 = 1004 by 768 - 20 =
    // 748, starting at 10.
    e.placed = engine::Rect({10 + 1004 * e.anchor.x + e.position.x, 10 + 748 * e.anchor.y}, e.size);
  }
  std::vector<int> hits;
  MeasurePerElement(state, count, [&] {
    hits.clear();
    const engine::Vec2 point(kScreenWidth * 0.5f, kScreenHeight * 0.5f);
    for (int i = 0; i < count; ++i) {
      const engine::Rect& r = elements[static_cast<std::size_t>(i)].placed;
      // Edges count as inside, so a point on the border shared by two neighbours hits both. The
      // loop has no early exit: each rectangle is tested, whatever was hit before.
      if (point.x >= r.xMin() && point.x <= r.xMax() && point.y >= r.yMin() &&
          point.y <= r.yMax()) {
        hits.push_back(i);
      }
    }
    benchmark::DoNotOptimize(hits.data());
  });
}

void BM_PlainFillAnchor(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<PlainElement> elements = PlainElements(count);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  MeasurePerElement(state, count, [&] {
    for (const PlainElement& e : elements) {
      const int x0 = static_cast<int>(10 + 1004 * e.anchor.x + e.position.x);
      const int y0 = static_cast<int>(10 + 748 * e.anchor.y);
      for (int y = y0; y < std::min(y0 + 4, kScreenHeight); ++y) {
        // Clips at the right edge, which the last column's squares cross. In panel 96 the sixth
        // square starts at x = 1023 and gets one pixel; the tenth starts at 1039, where the count
        // is -15 and fill_n writes nothing. Without the clip, pixels would spill into the next
        // row.
        std::fill_n(pixels.begin() + y * kScreenWidth + x0, std::min(4, kScreenWidth - x0),
                    0xFF3366E6u);
      }
    }
    benchmark::DoNotOptimize(pixels.data());
  });
}

// Begins with an arrow because it continues the expression BENCHMARK expands to. Sharing it keeps
// each canvas benchmark and its anchor at the same counts. The unit affects the reported times,
// not ns_per_element.
#define UI_SIZES ->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_CanvasLayout) UI_SIZES;
BENCHMARK(BM_CanvasLayoutUnchanged) UI_SIZES;
BENCHMARK(BM_PlainLayoutAnchor) UI_SIZES;
BENCHMARK(BM_CanvasHitTest) UI_SIZES;
BENCHMARK(BM_PlainHitTestAnchor) UI_SIZES;
BENCHMARK(BM_CanvasDraw) UI_SIZES;
BENCHMARK(BM_PlainFillAnchor) UI_SIZES;
#undef UI_SIZES

}  // namespace
