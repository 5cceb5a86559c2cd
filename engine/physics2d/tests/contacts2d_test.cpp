/*
 * Begins trigger contacts by hand through Contacts2D::BeginTriggerContact and checks who is told.
 * Recorders on the two objects append "receiver<-other" lines to one log owned by the fixture, so
 * a single comparison covers both the receivers and their order. The tests build colliders, set
 * their state, begin the contact and read the log, without stepping the engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/contact_messages.h"
#include "engine/physics2d/contacts2d.h"
#include "engine/testing/test_engine.h"

namespace engine {
namespace {

class TriggerRecorder : public Behaviour, public IOnTrigger2DEnter {
  ENGINE_COMPONENT(TriggerRecorder, "Engine.Tests.TriggerRecorder");

 public:
  // Has to be set before a message arrives, since the handler uses it without a null check.
  std::vector<std::string>* log = nullptr;
  bool destroyOther = false;

  void OnTrigger2DEnter(Collider2D& other) override {
    // The line is written before any destroy, because it still needs the name of the other
    // collider's object.
    log->push_back(sceneObject().name() + "<-" + other.sceneObject().name());
    if (destroyOther) DestroyNow(other);
  }
};

class Contacts2DTest : public testing::TestEngine {
 protected:
  Collider2D& MakeCollider(const std::string& name, bool withRecorder = true) {
    SceneObject& object = SceneObject::Create(name);
    Collider2D& collider = object.AddComponent<BoxCollider2D>();
    if (withRecorder) object.AddComponent<TriggerRecorder>().log = &log;
    return collider;
  }
  std::vector<std::string> log;
};

TEST_F(Contacts2DTest, TriggerEnterReachesTheLiveComponentsOfBothObjects) {
  Collider2D& trigger = MakeCollider("trigger");
  trigger.SetIsTrigger(true);
  Collider2D& body = MakeCollider("body");
  SceneObject& bodyObject = body.sceneObject();
  auto& second = bodyObject.AddComponent<TriggerRecorder>();
  second.log = &log;
  // This recorder shares the log, so telling it would show up as a second "body<-trigger".
  second.SetEnabled(false);

  Contacts2D::BeginTriggerContact(trigger, body);
  EXPECT_EQ(log, (std::vector<std::string>{"trigger<-body", "body<-trigger"}))
      << "disabled receivers get nothing";
}

TEST_F(Contacts2DTest, NoContactBeginsForAColliderThatIsNotLive) {
  Collider2D& trigger = MakeCollider("trigger");
  Collider2D& body = MakeCollider("body");
  // Each attempt has one reason to fail: first the component is off, then it is on again but its
  // object is inactive.
  body.SetEnabled(false);
  Contacts2D::BeginTriggerContact(trigger, body);
  body.SetEnabled(true);
  body.sceneObject().SetActive(false);
  Contacts2D::BeginTriggerContact(trigger, body);
  EXPECT_TRUE(log.empty());
}

TEST_F(Contacts2DTest, AHandlerThatDestroysTheOtherColliderEndsTheDelivery) {
  Collider2D& trigger = MakeCollider("trigger");
  trigger.sceneObject().GetComponent<TriggerRecorder>()->destroyOther = true;
  // This second recorder would be told next, and the body's after it. A single line in the log
  // shows that the destroy stopped both.
  trigger.sceneObject().AddComponent<TriggerRecorder>().log = &log;
  Collider2D& body = MakeCollider("body");
  Contacts2D::BeginTriggerContact(trigger, body);
  EXPECT_EQ(log, (std::vector<std::string>{"trigger<-body"}));
}

// A receiver whose method takes the wrong argument does not override the message's method, so it
// stays abstract and AddComponent cannot make it: the mistake does not compile.
struct NotACollider {};
// The using declaration keeps the inherited overload from being hidden by the one below, which
// takes another parameter type.
class WrongArgument : public Behaviour, public IOnTrigger2DEnter {
 public:
  using IOnTrigger2DEnter::OnTrigger2DEnter;
  void OnTrigger2DEnter(NotACollider&) {}
};
static_assert(std::is_abstract_v<WrongArgument>);

// Only the interface counts: a method of the same name on a component that does not implement it
// gets nothing.
class NameOnly : public Behaviour {
  ENGINE_COMPONENT(NameOnly, "Engine.Tests.NameOnly");

 public:
  int calls = 0;
  void OnTrigger2DEnter(Collider2D&) { ++calls; }
};

TEST_F(Contacts2DTest, AMethodOfTheSameNameWithoutTheInterfaceGetsNothing) {
  Collider2D& trigger = MakeCollider("trigger");
  Collider2D& body = MakeCollider("body", false);
  NameOnly& nameOnly = body.sceneObject().AddComponent<NameOnly>();
  Contacts2D::BeginTriggerContact(trigger, body);
  EXPECT_EQ(nameOnly.calls, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"trigger<-body"}));
}

}  // namespace
}  // namespace engine
