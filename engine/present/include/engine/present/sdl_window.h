#pragma once

// An SDL2 window with a renderer and one streaming texture of the screen's size. Present uploads
// a frame (rows turned the right way up), scales it into the window with its aspect kept over
// black bars, and shows it. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/present/picture_fit.h"
#include "engine/present/window_options.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class RenderTexture;

// A picture read back from the window: RGBA bytes, rows from the top.
struct WindowPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

class SdlWindow {
 public:
  // The opened window at `width` x `height` (see WindowOptions for 0), or nullptr with SDL's
  // reason in `error`. SDL_VIDEODRIVER chooses the driver, as SDL documents; without it only
  // drivers that reach a display are tried, never SDL's offscreen or dummy one.
  static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, int screenWidth,
                                         int screenHeight, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Shows `frame` (the screen buffer: RGBA bytes, rows from the bottom). False, with SDL's
  // reason in `error`, when a step failed; the window stays usable.
  bool Present(const RenderTexture& frame, std::string& error);
  // Present, then `frame` read back from the window as it was shown (the whole window, bars
  // and all); nullopt with the reason in `error`.
  std::optional<WindowPicture> PresentAndRead(const RenderTexture& frame, std::string& error);

  std::uint32_t id() const { return _windowId; }
  // The window's size in its own coordinates (mouse positions come in these).
  void Size(int& width, int& height) const;
  // Where the picture of a `screenWidth` x `screenHeight` screen sits in the window.
  PictureRect Picture(int screenWidth, int screenHeight) const;
  // SDL's name for the renderer ("opengl", "software", ...).
  const std::string& renderer() const { return _rendererName; }

 private:
  SdlWindow() = default;
  bool Draw(const RenderTexture& frame, std::string& error);
  bool EnsureTexture(int width, int height, std::string& error);

  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  SDL_Texture* _texture = nullptr;
  int _textureWidth = 0;
  int _textureHeight = 0;
  std::uint32_t _windowId = 0;
  std::string _rendererName;
};

}  // namespace engine
