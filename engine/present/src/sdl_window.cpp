#include "engine/present/sdl_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>

#include "display_drivers.h"
#include "engine/graphics/render_texture.h"

namespace engine {
namespace {

// The largest window that fits the display's usable area with the screen's aspect, at most the
// screen's own size.
void DefaultSize(int screenWidth, int screenHeight, int& width, int& height) {
  width = screenWidth;
  height = screenHeight;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  if (screenWidth <= usable.w && screenHeight <= usable.h) return;
  const PictureRect fitted = FitPicture(screenWidth, screenHeight, usable.w, usable.h);
  width = fitted.width;
  height = fitted.height;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, int screenWidth,
                                           int screenHeight, std::string& error) {
  // SDL would otherwise turn SIGINT and SIGTERM into quit events, and the game could no longer
  // be stopped from a terminal the way a headless run is.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A click into a window that is not focused is still a touch, as on a phone.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Scaled pictures are filtered, not blocky.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  const std::optional<std::string> drivers = detail::DisplayDriversToTry();
  if (drivers) {
    if (drivers->empty()) {
      error = detail::NoDisplayReason();
      return nullptr;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers->c_str());
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    // SDL's own reason names only the drivers it tried.
    error = drivers ? detail::NoDisplayReason() : SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlWindow> made(new SdlWindow());
  int width = options.width;
  int height = options.height;
  if (width <= 0 || height <= 0) DefaultSize(screenWidth, screenHeight, width, height);
  made->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_RESIZABLE);
  if (made->_window == nullptr) {
    error = SDL_GetError();
    return nullptr;  // the destructor quits the subsystem
  }
  made->_windowId = SDL_GetWindowID(made->_window);
  const Uint32 flags = options.vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u;
  made->_renderer = SDL_CreateRenderer(made->_window, -1, flags);
  if (made->_renderer == nullptr) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(made->_renderer, &info) == 0 && info.name != nullptr) {
    made->_rendererName = info.name;
  }
  return made;
}

SdlWindow::~SdlWindow() {
  if (_texture != nullptr) SDL_DestroyTexture(_texture);
  if (_renderer != nullptr) SDL_DestroyRenderer(_renderer);
  if (_window != nullptr) SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The last part of SDL in use takes SDL's own state with it (its D-Bus connection among it).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlWindow::Size(int& width, int& height) const { SDL_GetWindowSize(_window, &width, &height); }

PictureRect SdlWindow::Picture(int screenWidth, int screenHeight) const {
  int width = 0;
  int height = 0;
  Size(width, height);
  return FitPicture(screenWidth, screenHeight, width, height);
}

bool SdlWindow::EnsureTexture(int width, int height, std::string& error) {
  if (_texture != nullptr && width == _textureWidth && height == _textureHeight) return true;
  if (_texture != nullptr) SDL_DestroyTexture(_texture);
  // RGBA32 is R, G, B, A in memory whatever the byte order: the screen buffer's own layout.
  _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                               width, height);
  if (_texture == nullptr) {
    _textureWidth = _textureHeight = 0;
    error = SDL_GetError();
    return false;
  }
  _textureWidth = width;
  _textureHeight = height;
  SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_NONE);  // a screen is opaque
  return true;
}

bool SdlWindow::Draw(const RenderTexture& frame, std::string& error) {
  const int width = frame.width();
  const int height = frame.height();
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  const std::vector<std::uint8_t>& bytes = frame.storage();
  if (frame.format() == TextureFormat::Alpha8 || frame.format() == TextureFormat::R8 ||
      bytes.size() < row * static_cast<std::size_t>(height)) {
    error = "the frame has no colour pixels";
    return false;
  }
  if (!EnsureTexture(width, height, error)) return false;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(_texture, nullptr, &pixels, &pitch) != 0) {
    error = SDL_GetError();
    return false;
  }
  // The frame's rows run from the bottom, the texture's from the top.
  auto* out = static_cast<std::uint8_t*>(pixels);
  for (int y = 0; y < height; ++y) {
    std::memcpy(out + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch),
                bytes.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
  }
  SDL_UnlockTexture(_texture);

  int outputWidth = 0;
  int outputHeight = 0;
  if (SDL_GetRendererOutputSize(_renderer, &outputWidth, &outputHeight) != 0) {
    error = SDL_GetError();
    return false;
  }
  const PictureRect picture = FitPicture(width, height, outputWidth, outputHeight);
  const SDL_Rect target{picture.x, picture.y, picture.width, picture.height};
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
  if (SDL_RenderClear(_renderer) != 0 ||
      SDL_RenderCopy(_renderer, _texture, nullptr, &target) != 0) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

bool SdlWindow::Present(const RenderTexture& frame, std::string& error) {
  if (!Draw(frame, error)) return false;
  SDL_RenderPresent(_renderer);
  return true;
}

std::optional<WindowPicture> SdlWindow::PresentAndRead(const RenderTexture& frame,
                                                       std::string& error) {
  if (!Draw(frame, error)) return std::nullopt;
  // Read before the present: afterwards the back buffer's content is undefined.
  WindowPicture picture;
  if (SDL_GetRendererOutputSize(_renderer, &picture.width, &picture.height) != 0) {
    error = SDL_GetError();
    return std::nullopt;
  }
  picture.rgba.resize(static_cast<std::size_t>(picture.width) *
                      static_cast<std::size_t>(picture.height) * 4);
  if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, picture.rgba.data(),
                           picture.width * 4) != 0) {
    error = SDL_GetError();
    return std::nullopt;
  }
  SDL_RenderPresent(_renderer);
  return picture;
}

}  // namespace engine
