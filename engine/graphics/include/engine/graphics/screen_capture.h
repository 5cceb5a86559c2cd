#pragma once

#include <span>

namespace engine {

class Renderer;
class RenderTexture;

// Headless runs have no window: cameras without a target texture render only while a capture is
// on, into the engine's screen buffer (Screen size, RGB24: a screen is opaque). A frame in which no
// such camera is enabled leaves the buffer black.
class ScreenCapture {
 public:
  static void Begin();
  // Also safe once the engine has shut down.
  static void End();
  static bool active();

  // The screen as the last captured frame left it; nullptr before the first one.
  static const RenderTexture* lastFrame();

  // Draws the renderers over the screen this frame's cameras drew, in the order given, one world
  // unit to one screen pixel from its bottom-left corner (screen overlays, after the cameras in
  // the render phase). Nothing happens while no capture is on.
  static void DrawOverlay(std::span<const Renderer* const> renderers);
};

}  // namespace engine
