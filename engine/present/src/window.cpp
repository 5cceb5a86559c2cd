/*
 * Ties an SDL window to the engine's frame through one state object kept in the engine's context.
 * A handler at the start of the frame drains SDL's events into it; another, late in the render
 * phase, shows the captured frame if its version moved or the window asked to be redrawn. The
 * static methods look up the same state through the current context and give an empty answer when
 * there is none. A window that fails to open or a frame that fails to show is logged, and the run
 * goes on.
 */
#include "engine/present/window.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/engine_context.h"
#include "engine/graphics/render_texture.h"
#include "engine/graphics/screen.h"
#include "engine/graphics/screen_capture.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "window_events.h"

namespace engine {
namespace detail {

// Owns the window and remembers what it last showed. The events keep a reference to the engine, so
// this must not outlive it.
struct WindowState {
  WindowState(Engine& engine, std::unique_ptr<SdlWindow> opened)
      : window(std::move(opened)), events(engine) {}

  void TakeEvents() { events.Pump(*window); }

  void PresentIfChanged() {
    const RenderTexture* frame = ScreenCapture::lastFrame();
    // Taken before the early returns, so a request that comes while minimised is used up here;
    // restoring raises a new one.
    const bool redraw = events.TakeRedraw();
    if (frame == nullptr || events.minimized()) return;
    if (frame->version() == presentedVersion && !redraw) return;
    std::string error;
    if (window->Present(*frame, error)) {
      // Stored only on success, so a new frame that failed to show is tried again in the next
      // render phase.
      presentedVersion = frame->version();
      ++presented;
      failing = false;
    } else if (!failing) {  // once until a present works again, not every frame
      failing = true;
      Log::Warning("The frame could not be shown in the window (" + error + ")");
    }
  }

  std::unique_ptr<SdlWindow> window;
  WindowEvents events;
  std::uint64_t presentedVersion = 0;
  std::uint64_t presented = 0;
  bool failing = false;
};

namespace {

// Null without a current context as well as without a window, so callers need a single check.
WindowState* FindWindow() {
  EngineContext* context = EngineContext::Current();
  return context != nullptr ? context->Find<WindowState>() : nullptr;
}

}  // namespace
}  // namespace detail

bool Window::Install(Engine& engine, const WindowOptions& options) {
  // The handlers and static methods search the current context; state placed in another engine's
  // context would not be found by them.
  if (EngineContext::Current() != &engine.context()) {
    throw std::logic_error("Window::Install: the engine is not the current one");
  }
  std::string error;
  std::unique_ptr<SdlWindow> window =
      SdlWindow::Open(options, Screen::width(), Screen::height(), error);
  if (!window) {
    Log::Warning("No window could be opened (" + error + "); the game runs headless");
    return false;
  }
  int width = 0;
  int height = 0;
  // Asked of the window itself, since the options may have left the size to be worked out.
  window->Size(width, height);
  Log::Info("The game shows in a window of " + std::to_string(width) + " x " +
            std::to_string(height) + " (" + window->renderer() + " renderer)");
  // The context owns the window from here on and the local pointer is empty, so the log line above
  // has to come first.
  engine.context().Emplace<detail::WindowState>(engine, std::move(window));
  ScreenCapture::Begin();  // screen cameras draw every frame, into what the window shows
  // Before anything else in the frame, so the frame's input phase has the touches.
  engine.AddPhaseHandler(
      FramePhase::BeginFrame,
      [] {
        // Looked up on each run instead of captured, so the handler does nothing once the state is
        // gone.
        if (detail::WindowState* state = detail::FindWindow()) state->TakeEvents();
      },
      -100);
  // After every camera has drawn.
  engine.AddPhaseHandler(
      FramePhase::Render,
      [] {
        if (detail::WindowState* state = detail::FindWindow()) state->PresentIfChanged();
      },
      100);
  return true;
}

bool Window::isOpen() { return detail::FindWindow() != nullptr; }

bool Window::closed() {
  const detail::WindowState* state = detail::FindWindow();
  return state != nullptr && state->events.closed();
}

std::uint32_t Window::sdlWindowId() {
  const detail::WindowState* state = detail::FindWindow();
  return state != nullptr ? state->window->id() : 0;
}

PictureRect Window::picture() {
  const detail::WindowState* state = detail::FindWindow();
  // Worked out from the window's size at each call, so a rectangle kept over a resize is stale.
  return state != nullptr ? state->window->Picture(Screen::width(), Screen::height())
                          : PictureRect{};
}

std::optional<WindowPicture> Window::PresentAndRead() {
  detail::WindowState* state = detail::FindWindow();
  const RenderTexture* frame = ScreenCapture::lastFrame();
  if (state == nullptr || frame == nullptr) {
    Log::Warning("Window: there is no window or no frame to read back");
    return std::nullopt;
  }
  std::string error;
  auto picture = state->window->PresentAndRead(*frame, error);
  if (!picture) {
    Log::Warning("Window: the frame could not be read back (" + error + ")");
    return std::nullopt;
  }
  // Recorded as shown, so the next render phase does not present the same version again without a
  // redraw request.
  state->presentedVersion = frame->version();
  ++state->presented;
  return picture;
}

std::uint64_t Window::presentedCount() {
  const detail::WindowState* state = detail::FindWindow();
  return state != nullptr ? state->presented : 0;
}

}  // namespace engine
