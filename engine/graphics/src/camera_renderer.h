#pragma once

namespace engine {

class Camera;

// One camera's frame: clear the target, find what the camera sees among the live renderers,
// sort it, gather its triangles, project them into target pixels and rasterize.
class CameraRenderer {
 public:
  static void Render(Camera& camera);
};

}  // namespace engine
