#pragma once

// How the game's window is opened.

#include <string>

namespace engine {

struct WindowOptions {
  std::string title = "Tuffin";
  // The window's size in pixels; 0 for the screen's size, made smaller (aspect kept) when that
  // does not fit the display.
  int width = 0;
  int height = 0;
  // Present in step with the display's refresh, so a frame is never shown half drawn, where the
  // renderer can.
  bool vsync = true;
};

}  // namespace engine
