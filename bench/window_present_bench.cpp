// Showing a frame in the window: the screen buffer uploaded to the window's texture (its rows
// turned the right way up), scaled with its aspect kept into a window of the reference size,
// 1920 x 1080, and presented. Frames of 960 x 540, 1920 x 1080 (the reference screen, drawn
// 1:1) and 3840 x 2160 (scaled down). Items are frame pixels; the anchor is a plain memcpy of the
// same frame's bytes. Each runs on the renderer SDL picks (GL where there is one) and on SDL's
// software renderer. Without a display SDL's offscreen driver stands in for one. Wall time: a GL
// renderer works on threads of its own.

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "engine/graphics/render_texture.h"
#include "engine/present/sdl_window.h"

namespace {

constexpr int kWindowWidth = 1920;
constexpr int kWindowHeight = 1080;

void UseADisplay() {
  if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
}

// A frame of `width` x `height` with every pixel different from its neighbours.
std::unique_ptr<engine::RenderTexture> Frame(int width, int height) {
  auto frame = std::make_unique<engine::RenderTexture>(width, height, 0);
  frame->Create();
  std::vector<std::uint8_t>& bytes = frame->mutableStorage();
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 4);
  return frame;
}

void BM_PresentFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = width * 9 / 16;
  const bool software = state.range(1) != 0;
  UseADisplay();
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, software ? "software" : nullptr);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, software ? "0" : nullptr);
  bench::BenchEngine engine;
  const std::unique_ptr<engine::RenderTexture> frame = Frame(width, height);
  engine::WindowOptions options;
  options.width = kWindowWidth;
  options.height = kWindowHeight;
  options.vsync = false;  // the cost of the work, not the wait for the display
  std::string error;
  auto window = engine::SdlWindow::Open(options, width, height, error);
  if (!window) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  for (auto _ : state) {
    if (!window->Present(*frame, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * width * height);
  state.SetLabel(window->renderer());
}
BENCHMARK(BM_PresentFrame)
    ->ArgsProduct({{960, 1920, 3840}, {0, 1}})
    ->ArgNames({"width", "software"})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

void BM_PresentFrameAnchorMemcpy(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = width * 9 / 16;
  const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
  std::vector<std::uint8_t> from(bytes, 1);
  std::vector<std::uint8_t> to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_PresentFrameAnchorMemcpy)
    ->Arg(960)
    ->Arg(1920)
    ->Arg(3840)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
