/*
 * Keeps screen capture on for as long as a Screenshot with a path exists, and encodes the last
 * captured frame when Write is called. Capture begins in the constructor, so the object has to
 * exist before the frames run. Without a path it does nothing.
 */
#include "screenshot.h"

#include <cstdio>
#include <exception>
#include <vector>

#include "engine/graphics/image_codec.h"
#include "engine/graphics/render_texture.h"
#include "engine/graphics/screen_capture.h"
#include "engine/platform/file.h"

namespace tuffin {

Screenshot::Screenshot(std::optional<std::string> path) : _path(std::move(path)) {
  if (_path) engine::ScreenCapture::Begin();
}

Screenshot::~Screenshot() {
  if (_path) engine::ScreenCapture::End();
}

bool Screenshot::Write() const {
  if (!_path) return true;
  const engine::RenderTexture* frame = engine::ScreenCapture::lastFrame();
  // Nothing was drawn, so there is no picture to encode.
  if (frame == nullptr) {
    std::fprintf(stderr, "tuffin: no frame was drawn, so there is no screenshot\n");
    return false;
  }
  const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(*frame);
  if (png.empty()) {
    std::fprintf(stderr, "tuffin: the last frame could not be encoded\n");
    return false;
  }
  // A failed write becomes a false result, which main turns into exit status 1 after the normal
  // shutdown.
  try {
    engine::File::WriteAllBytes(*_path, png);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tuffin: cannot write the screenshot: %s\n", error.what());
    return false;
  }
  std::printf("tuffin: wrote the last frame (%d x %d) to %s\n", frame->width(), frame->height(),
              _path->c_str());
  return true;
}

}  // namespace tuffin
