#pragma once

#include <map>

#include "engine/core/ref.h"
#include "engine/graphics/camera.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace engine {
class Engine;
}

namespace engine::testing {

// Plays fingers through Input for tests, one frame per change: each call injects its touch and
// runs a frame, so the event system has dispatched it when the call returns. Points in world
// units reach the screen through the driver's camera; without one given, the live camera on the
// first active object tagged "MainCamera".
class PointerDriver {
 public:
  explicit PointerDriver(Engine& engine, Camera* camera = nullptr);

  void Down(int fingerId, Vec3 world) { DownOnScreen(fingerId, ToScreen(world)); }
  void DownOnScreen(int fingerId, Vec2 screen);
  void Move(int fingerId, Vec3 world) { MoveOnScreen(fingerId, ToScreen(world)); }
  void MoveOnScreen(int fingerId, Vec2 screen);
  // At the finger's last point.
  void Up(int fingerId);
  // Down, then up in the next frame.
  void Tap(Vec3 world, int fingerId = 0) { TapOnScreen(ToScreen(world), fingerId); }
  void TapOnScreen(Vec2 screen, int fingerId = 0);
  // Down at `from`, `steps` even moves to `to`, then up there.
  void Drag(Vec3 from, Vec3 to, int steps = 10, int fingerId = 0) {
    DragOnScreen(ToScreen(from), ToScreen(to), steps, fingerId);
  }
  void DragOnScreen(Vec2 from, Vec2 to, int steps = 10, int fingerId = 0);

  // std::logic_error when there is no camera.
  Vec2 ToScreen(Vec3 world) const;

 private:
  Camera& camera() const;
  void Frame();

  Engine& _engine;
  Ref<Camera> _camera;
  std::map<int, Vec2> _last;  // each finger's last screen point
};

// The scene pointer tests need: an orthographic camera of half height `orthographicSize`,
// tagged "MainCamera", at (0, 0, -10) looking along +z, with a ColliderRaycaster; and an object
// with an EventSystem. Returns the camera.
Camera& CreatePointerScene(float orthographicSize = 5.0f);

}  // namespace engine::testing
