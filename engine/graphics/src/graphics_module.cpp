/*
 * Sets up the graphics state and drives drawing once per frame. Install hooks RenderPhase into the
 * engine, and that phase advances trails, draws the cameras by depth and then trims the render
 * texture pool. ScreenCapture switches the captureScreen flag that decides whether screen cameras
 * draw at all, and gives access to the resulting buffer.
 */
#include "engine/graphics/graphics_module.h"

#include <algorithm>

#include "camera_renderer.h"
#include "engine/core/time.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics_assets.h"
#include "engine/graphics/rasterizer.h"
#include "engine/graphics/screen_capture.h"
#include "engine/graphics/trail_renderer.h"
#include "engine/loop/engine.h"
#include "graphics_state.h"
#include "render_texture_pool_detail.h"

namespace engine {
namespace {

void RenderPhase() {
  detail::GraphicsState& state = detail::Graphics();
  // Read once so that all trails advance to the same moment, before any camera draws them.
  const double now = Time::time();
  state.trails.ForEach([now](TrailRenderer* trail) { trail->Advance(now); });

  state.cameraOrder.clear();
  state.cameras.ForEach([&state](Camera* camera) { state.cameraOrder.push_back(camera); });
  // Lower depth draws first, and a stable sort keeps equal depths in the order the cameras were
  // enabled. Depths 1, 0, 0 draw as second, third, first.
  std::stable_sort(state.cameraOrder.begin(), state.cameraOrder.end(),
                   [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
  bool screenDrawn = false;
  for (Camera* camera : state.cameraOrder) {
    // Cameras with their own target draw every frame; the others need a capture in progress.
    if (camera->targetTexture() != nullptr) {
      camera->Render();
    } else if (state.captureScreen) {
      camera->Render();
      screenDrawn = true;
    }
  }
  if (state.captureScreen) {
    // With no screen camera the buffer would still show an earlier frame, so it is cleared to
    // black.
    if (!screenDrawn) detail::ScreenBuffer(state).Clear(true, true, Color::black);
    state.screenFrame = Time::frameCount();
  }
  detail::TrimRenderTexturePool(state);
}

}  // namespace

void GraphicsModule::Install(Engine& engine) {
  // The order matters: the state comes first because it holds the shaders, and the shaders must be
  // registered before the materials look them up.
  detail::GraphicsState& state = engine.context().Emplace<detail::GraphicsState>();
  BuiltinShaders::Register();
  state.spriteMaterial = std::make_unique<Material>(*Shader::Find(BuiltinShaders::kSprite));
  state.unlitMaterial = std::make_unique<Material>(*Shader::Find(BuiltinShaders::kUnlit));
  state.maskMaterial = std::make_unique<Material>(*Shader::Find(BuiltinShaders::kSpriteMask));
  engine.AddPhaseHandler(FramePhase::Render, &RenderPhase);
  RegisterGraphicsAssets();
}

void ScreenCapture::Begin() { detail::Graphics().captureScreen = true; }
void ScreenCapture::End() {
  // Does nothing when there is no graphics state, unlike Begin, which requires one.
  if (detail::GraphicsState* state = detail::FindGraphics()) state->captureScreen = false;
}
bool ScreenCapture::active() {
  const detail::GraphicsState* state = detail::FindGraphics();
  return state != nullptr && state->captureScreen;
}

void ScreenCapture::DrawOverlay(std::span<const Renderer* const> renderers) {
  detail::GraphicsState& state = detail::Graphics();
  if (!state.captureScreen || renderers.empty()) return;
  CameraRenderer::RenderOverlay(detail::ScreenBuffer(state), renderers);
}

const RenderTexture* ScreenCapture::lastFrame() {
  const detail::GraphicsState* state = detail::FindGraphics();
  // A negative frame number means nothing was captured yet. End leaves the number and buffer
  // alone, so the last frame stays readable after a capture.
  if (state == nullptr || state->screenFrame < 0) return nullptr;
  return state->screen.get();
}

}  // namespace engine
