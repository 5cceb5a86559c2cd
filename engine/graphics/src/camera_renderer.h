#pragma once

#include <span>

namespace engine {

class Camera;
class Renderer;
class RenderTexture;

// One camera's frame: clear the target, find what the camera sees among the live renderers,
// sort it, gather its triangles, project them into target pixels and rasterize.
class CameraRenderer {
 public:
  static void Render(Camera& camera);
  // The renderers in the order given, over what the target holds, with world units taken as
  // target pixels from its bottom-left corner.
  static void RenderOverlay(RenderTexture& target, std::span<const Renderer* const> renderers);
};

}  // namespace engine
