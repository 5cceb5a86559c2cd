#pragma once

// The game in a window (SDL2): the screen cameras' frame is shown at the screen's size, scaled
// to the window with its aspect kept; the window's mouse and fingers are the engine's touches;
// its focus, minimising and closing reach the engine as focus, pause and a request to quit
// (Application::quitRequested). Never installed by default: headless runs and tests stay
// windowless, and the executable opts in. Each frame's events are taken at the start of the
// frame, and the frame is presented at the end of the render phase when it changed (or the
// window needs drawing again). Main thread only.

#include <cstdint>
#include <optional>

#include "engine/loop/fwd.h"
#include "engine/present/picture_fit.h"
#include "engine/present/sdl_window.h"
#include "engine/present/window_options.h"

namespace engine {

class Window {
 public:
  // Opens the window (after the engine's modules, as engine::InstallModules installs them) and
  // starts capturing the screen. False, with one warning logged, when no window could be opened:
  // the run goes on headless. The engine's shutdown closes the window.
  static bool Install(Engine& engine, const WindowOptions& options = {});
  static bool isOpen();
  // The window was closed (a quit has been requested).
  static bool closed();

  // SDL's id of the window (0 when none is open), for events meant for it.
  static std::uint32_t sdlWindowId();
  // Where the screen's picture sits in the window, in the window's coordinates.
  static PictureRect picture();
  // Presents the last frame again now and reads the window back as it shows it; nullopt (the
  // reason logged) without a window or a frame.
  static std::optional<WindowPicture> PresentAndRead();
  // Frames presented since the window opened.
  static std::uint64_t presentedCount();
};

}  // namespace engine
