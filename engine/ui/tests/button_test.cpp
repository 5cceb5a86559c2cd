/*
 * Checks that Button::Click raises onClick only while the button is interactable, enabled and on
 * an active object.
 */
#include <gtest/gtest.h>

#include "engine/core/event/delegate.h"
#include "engine/core/scene_object.h"
#include "engine/testing/test_engine.h"
#include "engine/ui/button.h"

namespace engine {
namespace {

using ButtonTest = testing::TestEngine;

TEST_F(ButtonTest, ClickRaisesOnClickOnlyWhenTheButtonCanBeUsed) {
  SceneObject& object = SceneObject::Create("button");
  Button& button = object.AddComponent<Button>();
  int clicks = 0;
  const Delegate<void()> handler = Lambda([&clicks] { ++clicks; });
  button.onClick() += handler;

  // Only this first click counts: each of the next three is made with one condition off and the
  // others restored.
  button.Click();
  button.SetInteractable(false);
  button.Click();
  button.SetInteractable(true);
  button.SetEnabled(false);
  button.Click();
  button.SetEnabled(true);
  object.SetActive(false);
  button.Click();
  object.SetActive(true);
  EXPECT_EQ(clicks, 1);

  // The delegate is kept in a variable because adding and removing are both given it.
  button.onClick() -= handler;
  button.Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button.onClick().HasSubscribers());
}

}  // namespace
}  // namespace engine
