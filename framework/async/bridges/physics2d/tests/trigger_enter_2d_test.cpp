/*
 * Checks that a contact completes only the wait pending at that moment, and that a flow can start
 * its next wait while being resumed. Contacts are raised by hand, and the expectations hold right
 * after each call, so no frame is stepped. The flow logs each resumption, which ties every entry
 * to one contact.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/contacts2d.h"
#include "framework/async/bridges/physics2d/trigger_enter_2d_proxy.h"
#include "framework/async/testing/planner_test.h"

namespace Zarn::Core::Asyncs {
namespace {

Promise<> ContactTwice(engine::Ref<TriggerEnter2DProxy> proxy, std::vector<std::string>* log) {
  Promise<> first = proxy->WaitTriggerAsync();
  co_await first;
  log->push_back("first contact");
  Promise<> second = proxy->WaitTriggerAsync();
  co_await second;
  log->push_back("second contact");
}

using AwaitableSourcesTest = testing::PlannerTest;

TEST_F(AwaitableSourcesTest, ATriggerProxyCompletesOneWaitPerContact) {
  engine::SceneObject& zone = engine::SceneObject::Create("zone");
  auto& trigger = zone.AddComponent<engine::BoxCollider2D>();
  trigger.SetIsTrigger(true);
  auto& proxy = zone.AddComponent<TriggerEnter2DProxy>();
  auto& visitor = engine::SceneObject::Create("visitor").AddComponent<engine::BoxCollider2D>();

  engine::Contacts2D::BeginTriggerContact(trigger, visitor);  // no wait pending: ignored
  // The flow runs to its first await during this call, so the next contact finds a wait pending.
  const Promise<> flow = ContactTwice(&proxy, &_log);
  engine::Contacts2D::BeginTriggerContact(trigger, visitor);
  EXPECT_EQ(_log, (std::vector<std::string>{"first contact"}));
  EXPECT_TRUE(proxy.isWaiting()) << "the resumed flow's next wait stays pending";
  engine::Contacts2D::BeginTriggerContact(trigger, visitor);
  // Two entries after three contacts: the one raised before the flow started was not remembered.
  EXPECT_EQ(_log, (std::vector<std::string>{"first contact", "second contact"}));
  EXPECT_TRUE(flow.IsCompleted());
  EXPECT_FALSE(proxy.isWaiting());
}

}  // namespace
}  // namespace Zarn::Core::Asyncs
