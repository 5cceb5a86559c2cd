/*
 * Checks button waits from subscription to release: one button, several buttons racing, and a wait
 * terminated before any click. The tests click directly and look at the promise straight
 * afterwards, without stepping a frame, since a click completes the wait synchronously.
 * HasSubscribers shows whether a wait still has its handler on a button.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "framework/async/bridges/ui/ui_promise.h"
#include "framework/async/testing/planner_test.h"

namespace Zarn::Core::Asyncs {
namespace {

using UI::ButtonRef;

using AwaitableSourcesTest = testing::PlannerTest;

TEST_F(AwaitableSourcesTest, AButtonWaitCompletesOnTheFirstClickAndLeavesNoHandler) {
  auto& button = engine::SceneObject::Create("ok").AddComponent<engine::Button>();
  int completions = 0;
  const Promise<> wait = UI::ButtonExtension::WaitClickAsync(button);
  wait.finish() += engine::Lambda([&completions](Promise<>) { ++completions; });
  EXPECT_TRUE(button.onClick().HasSubscribers());
  button.Click();
  // The first click already removed the handler, so this one reaches nothing and completions stays
  // at 1.
  button.Click();
  EXPECT_TRUE(wait.IsCompleted());
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(button.onClick().HasSubscribers());
}

TEST_F(AwaitableSourcesTest, TheFirstOfSeveralButtonsWinsAndTheOthersAreReleased) {
  std::vector<ButtonRef> buttons;
  for (const char* name : {"a", "b", "c"})
    buttons.emplace_back(&engine::SceneObject::Create(name).AddComponent<engine::Button>());
  const Promise<ButtonRef> wait = UI::UIPromise::WaitClickAsync(buttons);
  buttons[1]->Click();
  ASSERT_TRUE(wait.IsCompleted());
  EXPECT_EQ(wait.GetAwaiter().GetResult(), buttons[1]);
  // Clicking index 1 must also release indexes 0 and 2; the extra clicks then leave the result at
  // buttons[1].
  for (const ButtonRef& button : buttons) {
    EXPECT_FALSE(button->onClick().HasSubscribers());
    button->Click();
  }
  EXPECT_EQ(wait.GetAwaiter().GetResult(), buttons[1]);
}

TEST_F(AwaitableSourcesTest, TerminationLeavesAButtonListenerInPlaceUntilTheButtonGoes) {
  auto& button = engine::SceneObject::Create("ok").AddComponent<engine::Button>();
  const Promise<> wait = UI::ButtonExtension::WaitClickAsync(button);
  wait.Terminate();
  EXPECT_TRUE(wait.IsCompleted());
  EXPECT_TRUE(button.onClick().HasSubscribers()) << "the sources take no action on termination";
  button.Click();  // the marked wait ignores it
  // The handler left on the button holds a copy of the completion source, which could still resume
  // the wait. Destroying the button drops it, so the collection afterwards can reclaim the
  // suspended frame.
  engine::Destroy(button.sceneObject());
  Step();
  PromiseRuntime::Collect();
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 0u) << "the wait that can never resume is collected";
}

}  // namespace
}  // namespace Zarn::Core::Asyncs
