/*
 * Plays touches into a running engine for tests. Each press, move or release injects one touch and
 * then ticks one frame, so the engine has run with that touch before the call returns. Taps and
 * drags are made from these same steps, and `_last` carries each finger's position from one step
 * to the next.
 */
#include "engine/testing/pointer_driver.h"

#include <stdexcept>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/collider_raycaster.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/loop/app.h"
#include "engine/loop/engine.h"

namespace engine::testing {

PointerDriver::PointerDriver(Engine& engine, Camera* camera) : _engine(engine), _camera(camera) {}

Camera& PointerDriver::camera() const {
  // When this yields null, the search by tag decides; it skips cameras that are disabled or on
  // inactive objects.
  if (Camera* given = _camera.get()) return *given;
  for (SceneObject* object : World::FindAllByTag("MainCamera")) {
    Camera* found = object->GetComponent<Camera>();
    if (found != nullptr && found->isActiveAndEnabled()) return *found;
  }
  throw std::logic_error("PointerDriver: no camera (give one, or tag one \"MainCamera\")");
}

Vec2 PointerDriver::ToScreen(Vec3 world) const { return camera().WorldToScreenPoint(world).xy(); }

void PointerDriver::Frame() { _engine.Tick(App::frameTime()); }

void PointerDriver::DownOnScreen(int fingerId, Vec2 screen) {
  Input::InjectTouch(fingerId, TouchPhase::Began, screen);
  // Kept because Up takes no position: the finger lifts where it was last put.
  _last[fingerId] = screen;
  Frame();
}

void PointerDriver::MoveOnScreen(int fingerId, Vec2 screen) {
  Input::InjectTouch(fingerId, TouchPhase::Moved, screen);
  _last[fingerId] = screen;
  Frame();
}

void PointerDriver::Up(int fingerId) {
  Input::InjectTouch(fingerId, TouchPhase::Ended, _last[fingerId]);
  _last.erase(fingerId);
  Frame();
}

void PointerDriver::TapOnScreen(Vec2 screen, int fingerId) {
  DownOnScreen(fingerId, screen);
  Up(fingerId);
}

void PointerDriver::DragOnScreen(Vec2 from, Vec2 to, int steps, int fingerId) {
  DownOnScreen(fingerId, from);
  // Starts at 1 because the press already covered `from`. From x = 0 to 10 in 4 steps moves to
  // 2.5, 5, 7.5 and 10, and the whole drag takes steps + 2 frames.
  for (int i = 1; i <= steps; ++i) {
    MoveOnScreen(fingerId, Vec2::LerpUnclamped(from, to, static_cast<float>(i) / steps));
  }
  Up(fingerId);
}

// The tag lets a PointerDriver made without a camera find this one. The raycaster sits on the
// camera's own object, the event system on a separate one.
Camera& CreatePointerScene(float orthographicSize) {
  SceneObject& cameraObject = SceneObject::Create("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.transform().SetPosition({0, 0, -10});
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.SetOrthographic(true);
  camera.SetOrthographicSize(orthographicSize);
  cameraObject.AddComponent<ColliderRaycaster>();
  SceneObject::Create("EventSystem").AddComponent<EventSystem>();
  return camera;
}

}  // namespace engine::testing
