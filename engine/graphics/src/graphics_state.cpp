#include "graphics_state.h"

#include "engine/core/engine_context.h"
#include "engine/graphics/screen.h"

namespace engine::detail {

GraphicsState::GraphicsState() : sortingLayers{{0, "Default"}} {}

// Materials before shaders: a material points at its shader.
GraphicsState::~GraphicsState() {
  spriteMaterial.reset();
  unlitMaterial.reset();
  maskMaterial.reset();
  screen.reset();
}

GraphicsState& Graphics() { return EngineContext::Required().Get<GraphicsState>(); }

GraphicsState* FindGraphics() noexcept {
  EngineContext* context = EngineContext::Current();
  return context != nullptr ? context->Find<GraphicsState>() : nullptr;
}

RenderTexture& ScreenBuffer(GraphicsState& state) {
  const int width = Screen::width();
  const int height = Screen::height();
  if (state.screen == nullptr || state.screen->width() != width ||
      state.screen->height() != height) {
    // A screen has no alpha: RGB24 keeps every pixel opaque.
    state.screen = std::make_unique<RenderTexture>(width, height, 24, TextureFormat::RGB24);
    state.screen->SetName("Screen");
  }
  state.screen->Create();
  return *state.screen;
}

}  // namespace engine::detail
