/*
 * Drives the collider click waits with simulated clicks and checks who resumes, in what order, and
 * when the proxy is enabled. Each flow appends a label to the fixture's log as it resumes, so the
 * log's order is the order of resumption. The clicks act synchronously: the expectations follow
 * ExecuteClick directly, with no frame stepped in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/input/pointer_events.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/collider2d.h"
#include "framework/async/bridges/input/collider2d_promise_extension.h"
#include "framework/async/testing/planner_test.h"

namespace Zarn::Core::Asyncs {
namespace {

// A flow that awaits `wait` and notes when it resumes.
Promise<> NoteAfter(Promise<> wait, std::vector<std::string>* log, std::string label) {
  co_await wait;
  log->push_back(label);
}

// Resumed by a click, it waits for the next click on the same collider.
Promise<> ClickTwice(engine::Ref<engine::Collider2D> collider, std::vector<std::string>* log) {
  Promise<> first = Collider2DPromiseExtension::WaitClick(*collider);
  co_await first;
  log->push_back("first click");
  // A completed wait is spent, so the second click needs a wait of its own.
  Promise<> second = Collider2DPromiseExtension::WaitClick(*collider);
  co_await second;
  log->push_back("second click");
}

using AwaitableSourcesTest = testing::PlannerTest;

TEST_F(AwaitableSourcesTest, OneClickCompletesEveryPendingWaitNewestFirst) {
  engine::SceneObject& object = engine::SceneObject::Create("stone");
  auto& collider = object.AddComponent<engine::BoxCollider2D>();
  // Each argument registers its wait before its flow starts, so the proxy's queue holds "older",
  // then "newer".
  NoteAfter(Collider2DPromiseExtension::WaitClick(collider), &_log, "older");
  NoteAfter(Collider2DPromiseExtension::WaitClick(collider), &_log, "newer");
  auto* proxy = object.GetComponent<ZarnAsyncCollider2DPointerClickHandlerProxy>();
  ASSERT_NE(proxy, nullptr);
  // The second wait reused the proxy that the first one added.
  EXPECT_EQ(object.GetComponents<ZarnAsyncCollider2DPointerClickHandlerProxy>().size(), 1u);
  EXPECT_TRUE(proxy->enabled());

  EXPECT_TRUE(engine::PointerEvents::ExecuteClick(object, {}));
  EXPECT_EQ(_log, (std::vector<std::string>{"newer", "older"}));
  EXPECT_FALSE(proxy->enabled()) << "no wait is pending";
  EXPECT_FALSE(engine::PointerEvents::ExecuteClick(object, {}))
      << "a disabled proxy hears no clicks";
}

TEST_F(AwaitableSourcesTest, AFlowThatWaitsAgainWhileResumedWaitsForTheNextClick) {
  engine::SceneObject& object = engine::SceneObject::Create("stone");
  auto& collider = object.AddComponent<engine::BoxCollider2D>();
  const Promise<> flow = ClickTwice(&collider, &_log);
  engine::PointerEvents::ExecuteClick(object, {});
  EXPECT_EQ(_log, (std::vector<std::string>{"first click"}));
  // The first click emptied the queue, but the resumed flow queued its second wait before the
  // click handler's last check, so the proxy was not disabled.
  EXPECT_TRUE(object.GetComponent<ZarnAsyncCollider2DPointerClickHandlerProxy>()->enabled());
  engine::PointerEvents::ExecuteClick(object, {});
  EXPECT_EQ(_log, (std::vector<std::string>{"first click", "second click"}));
  EXPECT_TRUE(flow.IsCompleted());
}

}  // namespace
}  // namespace Zarn::Core::Asyncs
