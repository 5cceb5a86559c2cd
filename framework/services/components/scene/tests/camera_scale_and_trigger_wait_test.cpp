/*
 * Checks a component that sizes an orthographic camera from its aspect, and a proxy whose wait
 * completes when a trigger contact begins. The camera test first calls Apply directly and then
 * runs frames with Step, so both the formula and the per-frame pass are covered. The trigger test
 * raises contacts by hand and reads the promises straight afterwards, so completion has to happen
 * within BeginTriggerContact, with no frame in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/instantiate.h"
#include "engine/graphics/camera.h"
#include "engine/log/log.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/contacts2d.h"
#include "framework/async/promise.h"
#include "framework/services/components/scene/trigger_wait_proxy.h"
#include "framework/services/components/scene/world_ortho_camera_scale.h"
#include "scene_fixture.h"

namespace Zarn::Core {
namespace {

using Asyncs::Promise;
using CameraScaleAndTriggerWaitTest = testing::SceneComponentsTest;

TEST_F(CameraScaleAndTriggerWaitTest, TheCameraSizeFollowsTheAspectBetweenTheReferences) {
  engine::SceneObject& object = engine::SceneObject::Create("camera");
  auto& camera = object.AddComponent<engine::Camera>();
  camera.SetOrthographic(true);
  auto& scale = object.AddComponent<WorldOrthoCameraScale>();
  struct Case {
    float width, height, size;
  };
  // Between 4:3 and 16:9 the size falls linearly with the aspect, and beyond them it is clamped.
  // 3:2 lies 0.375 of the way, so 10.24 - 0.375 * 2.56 = 9.28.
  for (const Case& c : {Case{4, 3, 10.24f}, Case{16, 9, 7.68f}, Case{2, 1, 7.68f},
                        Case{1, 1, 10.24f}, Case{3, 2, 9.28f}}) {
    camera.SetAspect(c.width / c.height);
    scale.Apply(camera);
    EXPECT_NEAR(camera.orthographicSize(), c.size, 1e-4f) << c.width << ":" << c.height;
  }
  camera.SetAspect(16.0f / 9.0f);
  // A size outside the 7.68 to 10.24 span, so only the frame pass can bring 7.68 back.
  camera.SetOrthographicSize(1.0f);
  Step();
  EXPECT_NEAR(camera.orthographicSize(), 7.68f, 1e-4f) << "applied after every frame";

  // A copy sizes its own camera, not the original's.
  auto& copy = *engine::Instantiate(object).GetComponent<engine::Camera>();
  copy.SetAspect(4.0f / 3.0f);
  Step();
  EXPECT_NEAR(copy.orthographicSize(), 10.24f, 1e-4f);
  EXPECT_NEAR(camera.orthographicSize(), 7.68f, 1e-4f);

  // Without a camera the component says so once, not every frame.
  engine::SceneObject::Create("no camera").AddComponent<WorldOrthoCameraScale>();
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "needs a Camera"));
  // The error is already logged before the next frame runs, so three more frames must leave this
  // count unchanged.
  const std::size_t errors = logs().Count(engine::LogLevel::Error);
  Step(3);
  EXPECT_EQ(logs().Count(engine::LogLevel::Error), errors);
}

// The second wait is requested only after the first completes, so one contact adds one entry.
// `log` is a plain pointer and must outlive the coroutine.
Promise<> WaitTwice(engine::Ref<TriggerWaitProxy> proxy, std::vector<std::string>* log) {
  co_await proxy->WaitTriggerAsync();
  log->push_back("first");
  co_await proxy->WaitTriggerAsync();
  log->push_back("second");
}

TEST_F(CameraScaleAndTriggerWaitTest, ATriggerWaitCompletesOncePerContactAndOnlyTheLatestWait) {
  engine::SceneObject& zone = engine::SceneObject::Create("zone");
  auto& trigger = zone.AddComponent<engine::BoxCollider2D>();
  trigger.SetIsTrigger(true);
  auto& proxy = zone.AddComponent<TriggerWaitProxy>();
  auto& visitor = engine::SceneObject::Create("visitor").AddComponent<engine::BoxCollider2D>();

  engine::Contacts2D::BeginTriggerContact(trigger, visitor);  // nothing pending: nothing happens
  // Had the contact above been remembered, this wait would complete at once and the check on
  // `replaced` would fail.
  const Promise<> replaced = proxy.WaitTriggerAsync();
  const Promise<> latest = proxy.WaitTriggerAsync();
  engine::Contacts2D::BeginTriggerContact(trigger, visitor);
  EXPECT_TRUE(latest.IsCompleted());
  EXPECT_FALSE(replaced.IsCompleted()) << "a replaced wait is no longer completed here";

  std::vector<std::string> log;
  const Promise<> flow = WaitTwice(&proxy, &log);
  engine::Contacts2D::BeginTriggerContact(trigger, visitor);
  EXPECT_EQ(log, (std::vector<std::string>{"first"})) << "the next wait stays pending";
  engine::Contacts2D::BeginTriggerContact(trigger, visitor);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(flow.IsCompleted());
}

}  // namespace
}  // namespace Zarn::Core
