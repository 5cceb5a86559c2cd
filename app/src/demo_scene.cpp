/*
 * Builds a demo scene in code, runs it in two halves with a scene change between them, and gathers
 * what happened into a DemoReport. The spinners and the blinker count straight into the report
 * through pointers, while the keeper holds its own count, which is read at the end if it is still
 * alive. The caller's `run` drives the frames, and its result decides whether the second half
 * takes place.
 */
#include "demo_scene.h"

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object_store.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/texture2d.h"
#include "engine/loop/engine.h"
#include "engine/math/vec3.h"

namespace tuffin {

namespace {

// The count lives in the component, so it goes on across the scene change only if the object
// really persists.
class FrameKeeper : public engine::Behaviour {
  ENGINE_COMPONENT(FrameKeeper, "Tuffin.Demo.FrameKeeper");

 public:
  int fixedSteps = 0;

 private:
  void PhysicsStep() { ++fixedSteps; }
};

class Spinner : public engine::Behaviour {
  ENGINE_COMPONENT(Spinner, "Tuffin.Demo.Spinner");

 public:
  // Has to be set before the first Update, which writes through it without a check.
  long* updates = nullptr;
  float degreesPerSecond = 90.0f;

 private:
  void Update() {
    ++*updates;
    auto angles = transform().localEulerAngles();
    // Scaled by the frame's time, so the speed does not depend on the frame rate: 90 degrees a
    // second over 1/60 second adds 1.5 degrees.
    angles.z += degreesPerSecond * static_cast<float>(engine::Time::deltaTime());
    transform().SetLocalEulerAngles(angles);
  }
};

class Blinker : public engine::Behaviour {
  ENGINE_COMPONENT(Blinker, "Tuffin.Demo.Blinker");

 public:
  engine::Ref<engine::SceneObject> lamp;
  int* blinks = nullptr;

 private:
  void Start() { StartRoutine(Blink()); }

  // Waits before the first switch, so the lamp keeps its initial state for half a second. Each
  // switch counts, off as well as on.
  engine::Routine Blink() {
    while (true) {
      co_await engine::Wait::Seconds(0.5);
      if (lamp) {
        lamp->SetActive(!lamp->activeSelf());
        ++*blinks;
      }
    }
  }
};

}  // namespace

DemoReport RunDemoScene(int frames, const FrameRunner& run) {
  DemoReport report;

  auto& keeperObject = engine::SceneObject::Create("FrameKeeper");
  auto& keeper = keeperObject.AddComponent<FrameKeeper>();
  engine::MarkPersistent(keeperObject);
  // A Ref can be tested after the unload, where the plain `keeper` reference could not tell
  // whether its object still exists.
  const engine::Ref<FrameKeeper> keeperRef(&keeper);

  // What a screenshot shows: the keeper's camera and one white square tinted per object.
  auto& white = engine::ObjectStore::Create<engine::Texture2D>(1, 1);
  white.SetPixel(0, 0, engine::Color::white);
  auto& square = engine::Sprite::Create(white, engine::Rect(0, 0, 1, 1), {0.5f, 0.5f}, 1.0f, 0,
                                        engine::SpriteMeshType::FullRect);
  const auto paint = [&square](engine::SceneObject& object, engine::Color color) {
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(&square);
    renderer.SetColor(color);
  };
  keeperObject.transform().SetPosition({2, -2.5f, 0});
  paint(keeperObject, engine::Color(0.95f, 0.75f, 0.2f));
  auto& eye = engine::SceneObject::Create("Camera");
  eye.SetTag("MainCamera");
  // At x = 2 the view is centred on the spinners, which stand at x = 0, 2 and 4.
  eye.transform().SetPosition({2, 0, -10});
  auto& camera = eye.AddComponent<engine::Camera>();
  camera.SetOrthographic(true);
  camera.SetOrthographicSize(4);
  engine::MarkPersistent(eye);

  for (int i = 0; i < 3; ++i) {
    auto& spinner = engine::SceneObject::Create("Spinner " + std::to_string(i + 1));
    spinner.transform().SetLocalPosition(engine::Vec3(static_cast<float>(i) * 2.0f, 0.0f, 0.0f));
    paint(spinner, engine::Color(0.2f, 0.5f + 0.2f * static_cast<float>(i), 0.9f));
    auto& spin = spinner.AddComponent<Spinner>();
    // Points into this function's local report, so the spinner must not update after the function
    // has returned. The blinker's pointer below is bound in the same way.
    spin.updates = &report.spinnerUpdates;
    spin.degreesPerSecond = 45.0f * static_cast<float>(i + 1);
  }

  auto& lamp = engine::SceneObject::Create("Lamp");
  lamp.transform().SetPosition({2, 2.5f, 0});
  paint(lamp, engine::Color(1.0f, 0.3f, 0.3f));
  auto& blinker = engine::SceneObject::Create("Blinker").AddComponent<Blinker>();
  blinker.lamp = engine::Ref<engine::SceneObject>(&lamp);
  blinker.blinks = &report.blinks;

  // An odd count leaves the extra frame to the second half: 601 gives 300 and then 301.
  const int firstHalf = frames < 0 ? kOpenEndedHalf : frames / 2;
  // False means the run was ended early, so the scene stays as it is and `sceneChanged` remains
  // false.
  if (run(firstHalf)) {
    engine::World::OpenSingle("Demo (second half)");
    report.sceneChanged = true;
    run(frames < 0 ? -1 : frames - firstHalf);
  }

  // Engine totals with no start value taken off, so frames run before this call count too.
  report.frames = engine::Time::frameCount();
  report.gameSeconds = engine::Time::time();
  report.keeperSurvivedUnload = static_cast<bool>(keeperRef);
  report.fixedSteps = keeperRef ? keeperRef->fixedSteps : 0;
  return report;
}

}  // namespace tuffin
