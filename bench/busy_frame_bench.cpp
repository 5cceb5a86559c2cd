// A busy minigame frame, the whole engine tick with the screen captured: per 1920 x 1080 of
// screen, 1,000 alpha-blended sprites of 32 pixels drawn by a screen camera, 200 running tweens
// moving some of them, 100 framework flows waiting on a timer, 500 trigger colliders on moving
// bodies with an enter and exit receiver each, and an overlay canvas of 200 images. Three screens,
// 640 x 360, 1280 x 720 and 1920 x 1080, each with the content scaled to its area, so
// ms_per_frame should grow with the area and budget_percent (of a 60 Hz frame) is the figure
// that counts at 1920 x 1080.
// BM_WindowFrame is the same frame shown in a window (raster and upload, SDL's software
// renderer, no vsync wait); without a display SDL's offscreen driver stands in for one.
// The CPU column is the process's: every thread's share of a frame, which on a loaded machine
// says more about the work than the wall clock does.
// Anchors in the same run, one thread: a memset of the frame, and the frame cleared with the same
// number of sprite pixels blended by a plain integer loop; and a memcpy of the frame.

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "bench_engine.h"
#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/screen.h"
#include "engine/graphics/screen_capture.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/texture2d.h"
#include "engine/loop/app.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/contact_messages.h"
#include "engine/present/window.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/async/planner.h"

namespace {

constexpr int kReferencePixels = 1920 * 1080;
constexpr int kSpriteSide = 32;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// A pickup: counts what enters and leaves its trigger.
class Pickup : public engine::Behaviour,
               public engine::IOnTrigger2DEnter,
               public engine::IOnTrigger2DExit {
  ENGINE_COMPONENT(Pickup, "Bench.Pickup");

 public:
  int inside = 0;
  void OnTrigger2DEnter(engine::Collider2D&) override { ++inside; }
  void OnTrigger2DExit(engine::Collider2D&) override { --inside; }
};

struct Counts {
  int sprites;
  int tweens;
  int flows;
  int colliders;
  int elements;
};

Counts CountsFor(int width, int height) {
  const double scale = static_cast<double>(width) * height / kReferencePixels;
  const auto of = [scale](int count) { return static_cast<int>(std::lround(count * scale)); };
  return {of(1000), of(200), of(100), of(500), of(200)};
}

engine::Texture2D& SoftSquare() {
  auto& texture = engine::ObjectStore::Create<engine::Texture2D>(kSpriteSide, kSpriteSide);
  for (int y = 0; y < kSpriteSide; ++y) {
    for (int x = 0; x < kSpriteSide; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / kSpriteSide * 2 - 1;
      const float dy = (static_cast<float>(y) + 0.5f) / kSpriteSide * 2 - 1;
      const float edge = std::min(1.0f, std::max(0.0f, 1.3f - std::sqrt(dx * dx + dy * dy)));
      texture.SetPixel(
          x, y, engine::Color(0.9f, 0.4f + 0.5f * static_cast<float>(y) / kSpriteSide, 0.2f, edge));
    }
  }
  texture.Apply();
  return texture;
}

engine::RectTransform& Element(engine::Transform& parent, engine::Vec2 anchor, engine::Vec2 size,
                               engine::Vec2 at) {
  engine::SceneObject& object = engine::SceneObject::Create("element", parent);
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.SetAnchorMin(anchor);
  rect.SetAnchorMax(anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(at);
  return rect;
}

// Builds the busy scene in the current engine for a screen of `width` x `height`.
void BuildBusyScene(int width, int height) {
  const Counts counts = CountsFor(width, height);
  engine::Screen::SetResolution(width, height);
  engine::SceneObject& eye = engine::SceneObject::Create("camera");
  eye.transform().SetPosition({width / 2.0f, height / 2.0f, -10});
  engine::Camera& camera = eye.AddComponent<engine::Camera>();
  camera.SetOrthographic(true);
  camera.SetOrthographicSize(static_cast<float>(height) / 2.0f);  // one unit to a pixel
  camera.SetClearFlags(engine::CameraClearFlags::SolidColor);

  std::mt19937 random(23);
  std::uniform_real_distribution<float> x(0.0f, static_cast<float>(width));
  std::uniform_real_distribution<float> y(0.0f, static_cast<float>(height));
  std::uniform_real_distribution<float> speed(-40.0f, 40.0f);
  engine::Sprite& sprite =
      engine::Sprite::Create(SoftSquare(), engine::Rect(0, 0, kSpriteSide, kSpriteSide),
                             {0.5f, 0.5f}, 1.0f, 0, engine::SpriteMeshType::FullRect);
  std::vector<engine::Transform*> moved;
  for (int i = 0; i < counts.sprites; ++i) {
    engine::SceneObject& object = engine::SceneObject::Create("sprite");
    object.transform().SetPosition({x(random), y(random), 0});
    object.AddComponent<engine::SpriteRenderer>().SetSprite(&sprite);
    if (i < counts.colliders) {
      auto& collider = object.AddComponent<engine::BoxCollider2D>();
      collider.SetSize({kSpriteSide, kSpriteSide});
      collider.SetIsTrigger(true);
      auto& body = object.AddComponent<engine::Body2D>();
      body.SetBodyType(engine::BodyType2D::Kinematic);
      body.SetVelocity({speed(random), speed(random)});
      object.AddComponent<Pickup>();
    } else if (i < counts.colliders + counts.tweens) {
      moved.push_back(&object.transform());
    }
  }
  for (engine::Transform* transform : moved) {
    const engine::Vec3 start = transform->position();
    engine::Tweens::To<float>([transform] { return transform->position().x; },
                              [transform, start](const float& value) {
                                transform->SetPosition({value, start.y, start.z});
                              },
                              start.x + 200.0f, 4.0)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  for (int i = 0; i < counts.flows; ++i) {
    Zarn::Core::Asyncs::Planner::Chain()->AddTimeout(1.0e9f);
  }

  engine::SceneObject& canvasObject = engine::SceneObject::Create("canvas");
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  canvasObject.AddComponent<engine::CanvasRaycaster>();
  canvas.UpdateLayoutNow();
  constexpr int kPerPanel = 10;
  constexpr float kSide = 24.0f;
  for (int made = 0, p = 0; made < counts.elements; ++p) {
    const engine::Vec2 anchor(static_cast<float>(p % 5) / 5.0f + 0.05f,
                              static_cast<float>(p / 5 % 5) / 5.0f + 0.05f);
    engine::RectTransform& panel =
        Element(canvas.transform(), anchor, {kSide * kPerPanel, kSide}, {0, 0});
    for (int i = 0; i < kPerPanel && made < counts.elements; ++i, ++made) {
      engine::RectTransform& square =
          Element(panel.transform(), {0, 0.5f}, {kSide, kSide}, {kSide * (i + 0.5f), 0});
      square.sceneObject().AddComponent<engine::Image>().SetColor(
          engine::Color(0.2f, 0.5f, 0.9f, 0.8f));
    }
  }
}

void ReportFrame(benchmark::State& state, double elapsedNs) {
  const double ms = elapsedNs / 1e6 / static_cast<double>(state.iterations());
  state.counters["ms_per_frame"] = ms;
  state.counters["budget_percent"] = ms / kFrameBudgetMs * 100.0;
}

// The three screens, timed by the wall clock, with every thread's CPU.
void EngineFrames(benchmark::internal::Benchmark* b) {
  b->Arg(640)->Arg(1280)->Arg(1920)->MeasureProcessCPUTime()->UseRealTime()->Unit(
      benchmark::kMillisecond);
}

void BM_BusyFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = width * 9 / 16;
  bench::BenchEngine engine;
  BuildBusyScene(width, height);
  engine::ScreenCapture::Begin();
  const double dt = engine::App::frameTime();
  for (int i = 0; i < 3; ++i) engine.Tick(dt);  // starts, first contacts, first layout
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) engine.Tick(dt);
  ReportFrame(
      state,
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
  engine::ScreenCapture::End();
  engine.Shutdown();
}
BENCHMARK(BM_BusyFrame)->Apply(EngineFrames);

void UseADisplay() {
  if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
}

void BM_WindowFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = width * 9 / 16;
  UseADisplay();
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  bench::BenchEngine engine;
  BuildBusyScene(width, height);
  engine::WindowOptions options;
  options.width = width;
  options.height = height;
  options.vsync = false;  // the cost of the work, not the wait for the display
  if (!engine::Window::Install(engine, options)) {
    state.SkipWithError("no window could be opened");
    return;
  }
  const double dt = engine::App::frameTime();
  for (int i = 0; i < 3; ++i) engine.Tick(dt);
  const std::uint64_t presentedBefore = engine::Window::presentedCount();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) engine.Tick(dt);
  ReportFrame(
      state,
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
  state.counters["presented"] =
      static_cast<double>(engine::Window::presentedCount() - presentedBefore) /
      static_cast<double>(state.iterations());
  engine.Shutdown();
}
BENCHMARK(BM_WindowFrame)->Apply(EngineFrames);

// The anchor: the frame cleared, then as many sprite pixels as the busy frame draws blended by a
// plain integer loop, one thread.
void BM_BusyFrameAnchor_ClearAndBlend(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = width * 9 / 16;
  const Counts counts = CountsFor(width, height);
  std::vector<std::uint8_t> frame(static_cast<std::size_t>(width) * height * 4);
  std::vector<std::uint8_t> texels(kSpriteSide * kSpriteSide * 4);
  for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<std::uint8_t>(i * 29);
  std::mt19937 random(23);
  std::uniform_int_distribution<int> x(0, width - kSpriteSide);
  std::uniform_int_distribution<int> y(0, height - kSpriteSide);
  std::vector<std::pair<int, int>> corners;
  for (int i = 0; i < counts.sprites; ++i) corners.emplace_back(x(random), y(random));
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    std::memset(frame.data(), 0x30, frame.size());
    for (const auto& [cx, cy] : corners) {
      for (int row = 0; row < kSpriteSide; ++row) {
        std::uint8_t* out = frame.data() + (static_cast<std::size_t>(cy + row) * width + cx) * 4;
        const std::uint8_t* in = texels.data() + static_cast<std::size_t>(row) * kSpriteSide * 4;
        for (int i = 0; i < kSpriteSide * 4; i += 4) {
          const std::uint32_t a = in[i + 3];
          for (int c = 0; c < 4; ++c) {
            out[i + c] =
                static_cast<std::uint8_t>((in[i + c] * a + out[i + c] * (255 - a) + 127) / 255);
          }
        }
      }
    }
    benchmark::ClobberMemory();
  }
  ReportFrame(
      state,
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
}
BENCHMARK(BM_BusyFrameAnchor_ClearAndBlend)
    ->Arg(640)
    ->Arg(1280)
    ->Arg(1920)
    ->Unit(benchmark::kMillisecond);

void BM_BusyFrameAnchor_MemcpyFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const std::size_t bytes = static_cast<std::size_t>(width) * (width * 9 / 16) * 4;
  std::vector<std::uint8_t> from(bytes, 1);
  std::vector<std::uint8_t> to(bytes);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  ReportFrame(
      state,
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
}
BENCHMARK(BM_BusyFrameAnchor_MemcpyFrame)
    ->Arg(640)
    ->Arg(1280)
    ->Arg(1920)
    ->Unit(benchmark::kMillisecond);

}  // namespace
