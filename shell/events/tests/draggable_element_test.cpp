/*
 * Drives a draggable element with a simulated pointer and checks its events, its targets and its
 * two extensions, and checks the start trigger as well. The fixture builds targets and elements
 * whose handlers append to one shared log, and the tests compare that log with the expected order.
 * Contacts with targets are made by calling the trigger methods directly, so their order is fixed
 * by the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/testing/pointer_driver.h"
#include "shell/events/draggable_element.h"
#include "shell/events/draggable_element_extensions.h"
#include "shell/events/dragging_target.h"
#include "shell/events/state_trigger.h"
#include "shell/testing/shell_test_engine.h"

namespace TuffinWickley::Events::testing {
namespace {

using DraggableElement::DraggingTarget;
using DraggableElement::ParentSwitcherDraggableElementExtension;
using DraggableElement::ReturningDraggableElementExtension;
using Element = DraggableElement::DraggableElement;

class DraggableElementTest : public Shell::testing::ShellTestEngine {
 protected:
  DraggableElementTest() : camera(engine::testing::CreatePointerScene()), driver(engine()) {}

  DraggingTarget& Target(const std::string& name) {
    engine::SceneObject& object = engine::SceneObject::Create(name);
    auto& target = object.AddComponent<DraggingTarget>();
    // The name is captured by copy, since the handler outlives the call that the parameter refers
    // to.
    target.OnCompleted +=
        engine::Lambda([this, name](Element&) { log.push_back(name + " completed"); });
    return target;
  }

  // An element at the origin, its extensions on a child, made asleep as content makes it.
  template <class... Extensions>
  Element& MakeElement(std::vector<DraggingTarget*> targets) {
    engine::SceneObject& object = engine::SceneObject::Create("Element");
    object.SetActive(false);
    object.SetTag("DraggableElement");
    object.AddComponent<engine::BoxCollider2D>();
    engine::SceneObject& child = engine::SceneObject::Create("Extensions");
    child.transform().SetParent(&object.transform(), false);
    (child.AddComponent<Extensions>(), ...);
    // Added after the child with the extensions is in place, while the object is still inactive.
    auto& element = object.AddComponent<Element>();
    for (DraggingTarget* target : targets) element.draggingTargets.emplace_back(target);
    element.OnDraggingStarted += engine::Lambda([this](Element&) { log.push_back("started"); });
    element.OnDraggingFinished += engine::Lambda([this](Element& e) {
      // Records the interactable state at the moment the event is raised, which shows whether an
      // extension has already acted by then.
      log.push_back(e.IsInteractable() ? "finished" : "finished, not interactable");
    });
    element.OnDraggingCompleted += engine::Lambda([this](Element&) { log.push_back("completed"); });
    // Woken last, so that whatever runs on waking finds the tag, collider, extensions, targets and
    // log handlers in place.
    object.SetActive(true);
    return element;
  }

  engine::Collider2D& Other(const std::string& tag) {
    engine::SceneObject& object = engine::SceneObject::Create("Other");
    object.SetTag(tag);
    return object.AddComponent<engine::BoxCollider2D>();
  }

  // Declared ahead of driver because members are initialised in declaration order, so the pointer
  // scene is made before the driver.
  engine::Camera& camera;
  engine::testing::PointerDriver driver;
  std::vector<std::string> log;
};

TEST_F(DraggableElementTest, TheElementFollowsTheFingerAndReportsTheLatestTargetItIsOver) {
  DraggingTarget& a = Target("A");
  DraggingTarget& b = Target("B");
  Element& element = MakeElement<>({&a, &b});
  driver.Down(0, {0, 0, 0});
  EXPECT_TRUE(element.IsDragging());
  driver.Move(0, {2, 1, 0});
  Step();
  EXPECT_NEAR(element.transform().position().x, 2.0f, 0.05f);
  EXPECT_NEAR(element.transform().position().y, 1.0f, 0.05f);
  EXPECT_EQ(element.transform().position().z, 0.0f);

  engine::Collider2D& piece = *element.sceneObject().GetComponent<engine::BoxCollider2D>();
  // The contacts overlap: A is entered, then B, and then A is left while B is still held.
  a.OnTrigger2DEnter(piece);
  b.OnTrigger2DEnter(piece);
  a.OnTrigger2DExit(piece);
  EXPECT_EQ(element.EnteredTarget(), &b) << "leaving A keeps B, entered later";
  b.OnTrigger2DEnter(Other("Untagged"));
  b.OnTrigger2DExit(Other("Untagged"));
  EXPECT_EQ(element.EnteredTarget(), &b) << "another tag is not the element";

  driver.Up(0);
  // The release reports the end of the drag first, then the completion on the element, and last
  // the one on the target.
  EXPECT_EQ(log, (std::vector<std::string>{"started", "finished", "completed", "B completed"}));
  EXPECT_FALSE(element.IsEntered());

  log.clear();
  // The element stayed near (2, 1), so the press goes to its present position. The first release
  // cleared the entered target, so this one adds no completed entries.
  driver.Down(0, element.transform().position());
  driver.Up(0);
  EXPECT_EQ(log, (std::vector<std::string>{"started", "finished"})) << "released over nothing";
}

TEST_F(DraggableElementTest,
       AReturningElementIsOnItsWayBackBeforeItsEventsAndTakesNoPressTillThere) {
  DraggingTarget& a = Target("A");
  Element& element = MakeElement<ReturningDraggableElementExtension>({&a});
  driver.Down(0, {0, 0, 0});
  driver.Move(0, {2, 0, 0});
  Step();
  a.OnTrigger2DEnter(*element.sceneObject().GetComponent<engine::BoxCollider2D>());
  driver.Up(0);
  // The finished handler already finds the element not interactable, so the extension's finishing
  // step ran before the event. The hit on A still counts, and both completions follow.
  EXPECT_EQ(log, (std::vector<std::string>{"started", "finished, not interactable", "completed",
                                           "A completed"}));
  driver.Down(0, element.transform().position());
  EXPECT_FALSE(element.IsDragging()) << "no drag while it returns";
  driver.Up(0);
  // The test sets no returning duration, so these 0.2 seconds have to cover the extension's
  // default.
  StepSeconds(0.2);
  EXPECT_TRUE(element.IsInteractable());
  EXPECT_NEAR(element.transform().localPosition().x, 0.0f, 1e-4f);
}

TEST_F(DraggableElementTest, TheParentSwitcherHoldsTheElementUnderItsDragParentWhileDragging) {
  engine::SceneObject& home = engine::SceneObject::Create("Home");
  engine::SceneObject& top = engine::SceneObject::Create("Top");
  Element& element = MakeElement<ParentSwitcherDraggableElementExtension>({});
  element.transform().SetParent(&home.transform(), true);
  // Given before the press, because the extension moves the element to this parent as the drag
  // starts.
  element.GetComponentInChildren<ParentSwitcherDraggableElementExtension>(true)->SetNewParent(
      &top.transform());
  driver.Down(0, {0, 0, 0});
  // There is no Step between the press and this check, nor between the release and the next, so
  // both changes of parent happen inside Down and Up.
  EXPECT_EQ(element.transform().parent(), &top.transform());
  driver.Up(0);
  EXPECT_EQ(element.transform().parent(), &home.transform());
}

TEST_F(DraggableElementTest, AStateTriggerMarksItsObjectsStart) {
  engine::SceneObject& object = engine::SceneObject::Create("Greeting");
  // Kept asleep until the handler is subscribed, since a trigger without subscribers raises
  // nothing and Start would be missed.
  object.SetActive(false);
  auto& trigger = object.AddComponent<StateTrigger>();
  int raised = 0;
  trigger.OnStartTriggered += engine::Lambda([&] { ++raised; });
  object.SetActive(true);
  Step();
  EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace TuffinWickley::Events::testing
