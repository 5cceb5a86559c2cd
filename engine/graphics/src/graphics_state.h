#pragma once

// The graphics module's state in the engine context: shaders, sorting layers, the renderers and
// cameras the render phase walks, the active render target, temporaries and the screen buffer.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/stable_list.h"
#include "engine/graphics/frustum.h"
#include "engine/graphics/material.h"
#include "engine/graphics/render_texture.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/sorting_layer.h"
#include "render_frame.h"

namespace engine {

class Camera;
class Component;
class IOnWillRenderObject;
class Renderer;
class TrailRenderer;

namespace detail {

struct PooledTexture {
  Ref<RenderTexture> texture;
  bool inUse = false;
  int releasedAtFrame = 0;
};

// A component told before cameras draw its renderer; `listener` is `component` itself.
struct WillRenderEntry {
  Ref<Component> component;
  IOnWillRenderObject* listener = nullptr;
  Ref<Renderer> renderer;
};

struct GraphicsState {
  GraphicsState();
  ~GraphicsState();
  GraphicsState(const GraphicsState&) = delete;
  GraphicsState& operator=(const GraphicsState&) = delete;

  std::vector<std::unique_ptr<Shader>> shaders;  // addresses stay put for the engine's life
  int screenWidth = 1920;  // headless runs use 1920 x 1080 unless content or a test says otherwise
  int screenHeight = 1080;
  std::vector<SortingLayer::Layer> sortingLayers;
  std::uint64_t sortingLayersVersion = 1;

  // Live renderers, cameras and trails, in the order they were enabled.
  StableList<Renderer*> renderers;
  StableList<Camera*> cameras;
  StableList<TrailRenderer*> trails;
  StableList<WillRenderEntry> willRender;
  int liveSortingGroups = 0;  // enabled sorting groups: renderers look for theirs only if any

  Ref<RenderTexture> active;
  std::unique_ptr<RenderTexture> screen;  // what screen cameras draw into
  bool captureScreen = false;
  int screenFrame = -1;  // the frame the screen buffer holds, -1 before the first

  std::vector<PooledTexture> pool;

  // Made once the built-in shaders are registered.
  std::unique_ptr<Material> spriteMaterial;
  std::unique_ptr<Material> unlitMaterial;
  std::unique_ptr<Material> maskMaterial;

  RenderFrame frame;  // scratch reused by every render
  std::vector<Camera*> cameraOrder;
  std::vector<InstanceId> warnedCameras;
};

GraphicsState& Graphics();
GraphicsState* FindGraphics() noexcept;

// Tells the joined components whose renderers a camera with these planes and culling mask is
// about to draw (see WillRenderObject).
void TellWillRender(GraphicsState& state, const Frustum::Planes& planes, std::uint32_t cullingMask);

// The screen buffer at the screen's current size (made or remade as needed).
RenderTexture& ScreenBuffer(GraphicsState& state);

}  // namespace detail
}  // namespace engine
