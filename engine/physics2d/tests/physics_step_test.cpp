/*
 * Drives real physics steps and checks which contact messages arrive, in what order, and how
 * bodies move. Recorders on the objects write each message to one journal owned by the fixture. A
 * test places colliders, calls PhysicsStep, and compares the journal with what it expects; Take
 * empties it, so the next comparison covers only later messages. Some recorders also carry a react
 * callback that inspects or changes the scene in the middle of delivery, which tests what happens
 * to messages still due.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/physics2d/collision2d.h"
#include "engine/physics2d/contact_messages.h"
#include "engine/physics2d/physics2d.h"
#include "engine/testing/test_engine.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Writes "<object>.<Message>(<other collider's object>)" for every 2D contact message.
class ContactRecorder : public Behaviour,
                        public IOnTrigger2DEnter,
                        public IOnTrigger2DStay,
                        public IOnTrigger2DExit,
                        public IOnCollision2DEnter,
                        public IOnCollision2DStay,
                        public IOnCollision2DExit {
  ENGINE_COMPONENT(ContactRecorder, "Engine.Tests.ContactRecorder");

 public:
  // Shared by the recorders of a test, so lines from different objects keep their order of
  // delivery. Record sets it, and Write uses it without a null check.
  Journal* journal = nullptr;
  bool outsideTheStep = false;  // a message came outside a physics step
  std::function<void(const std::string& message, Collider2D& other)> react;
  // One entry for each collision enter heard, in order; stays and exits add nothing.
  std::vector<Vec2> relativeVelocities;

  void OnTrigger2DEnter(Collider2D& other) override { Write("TriggerEnter", other); }
  void OnTrigger2DStay(Collider2D& other) override { Write("TriggerStay", other); }
  void OnTrigger2DExit(Collider2D& other) override { Write("TriggerExit", other); }
  void OnCollision2DEnter(const Collision2D& c) override {
    EXPECT_NE(&c.collider(), &c.otherCollider());
    EXPECT_EQ(c.contactCount(), 1);
    relativeVelocities.push_back(c.relativeVelocity());
    Write("CollisionEnter", c.collider());
  }
  void OnCollision2DStay(const Collision2D& c) override { Write("CollisionStay", c.collider()); }
  void OnCollision2DExit(const Collision2D& c) override {
    // An exit has no contact points left, whereas the enter above expects one.
    EXPECT_EQ(c.contactCount(), 0);
    Write("CollisionExit", c.collider());
  }

 private:
  void Write(const std::string& message, Collider2D& other) {
    // Kept as a flag and not an expectation, because exits caused by switching a collider off
    // between steps rightly arrive outside one. The trigger test reads it.
    if (!Time::inFixedStep()) outsideTheStep = true;
    journal->push_back(name() + "." + message + "(" + other.name() + ")");
    // Runs after the line is written, so the message that set off a reaction stands in the journal
    // before anything the reaction causes.
    if (react) react(message, other);
  }
};

class PhysicsStepTest : public testing::TestEngine {
 protected:
  template <class T = CircleCollider2D>
  T& Make(const std::string& name, Vec3 position = {}) {
    SceneObject& object = SceneObject::Create(name);
    object.transform().SetPosition(position);
    T& collider = object.AddComponent<T>();
    Record(object);
    return collider;
  }
  // Also used directly for objects that Make did not create, such as a body's object without a
  // collider of its own.
  ContactRecorder& Record(SceneObject& object) {
    ContactRecorder& recorder = object.AddComponent<ContactRecorder>();
    recorder.journal = &journal;
    return recorder;
  }
  // Frames until one more physics step has run.
  void PhysicsStep() {
    // A frame need not contain a physics step, so the test watches fixedTime, which moves on when
    // one has run.
    const double before = Time::fixedTime();
    ASSERT_TRUE(StepUntil([&] { return Time::fixedTime() > before; }, 3));
  }
  Journal Take() { return std::exchange(journal, {}); }
  Journal journal;
};

TEST_F(PhysicsStepTest, TriggerContactsEnterStayAndExitInsideThePhysicsStep) {
  auto& zone = Make("zone");
  // One trigger is enough to make the pair a trigger contact, and both sides then get the trigger
  // messages.
  zone.SetIsTrigger(true);
  auto& visitor = Make("visitor", {0.5f, 0, 0});
  PhysicsStep();
  EXPECT_EQ(Take(), (Journal{"zone.TriggerEnter(visitor)", "visitor.TriggerEnter(zone)"}));
  PhysicsStep();
  EXPECT_EQ(Take(), (Journal{"zone.TriggerStay(visitor)", "visitor.TriggerStay(zone)"}));
  visitor.transform().SetPosition({3, 0, 0});
  EXPECT_TRUE(Take().empty()) << "nothing until the step takes the move";
  PhysicsStep();
  EXPECT_EQ(Take(), (Journal{"zone.TriggerExit(visitor)", "visitor.TriggerExit(zone)"}));
  PhysicsStep();
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(zone.GetComponent<ContactRecorder>()->outsideTheStep);
  EXPECT_FALSE(visitor.GetComponent<ContactRecorder>()->outsideTheStep);
}

TEST_F(PhysicsStepTest, TwoSolidCollidersCollideWithARecordOfTheOtherSide) {
  auto& rocket = Make("rocket");
  Body2D& body = rocket.sceneObject().AddComponent<Body2D>();
  body.SetBodyType(BodyType2D::Kinematic);
  // At 0.02 s a step, a speed of 5 gives the 0.1 of movement noted below.
  body.SetVelocity({5, 0});
  auto& rock = Make<BoxCollider2D>("rock", {1.05f, 0, 0});
  PhysicsStep();  // the rocket moves 0.1 into the rock
  EXPECT_EQ(Take(), (Journal{"rocket.CollisionEnter(rock)", "rock.CollisionEnter(rocket)"}));
  // Each side sees the other's velocity minus its own: the rocket gets 0 - 5 = -5 and the rock 5 -
  // 0 = 5.
  EXPECT_EQ(rocket.GetComponent<ContactRecorder>()->relativeVelocities,
            (std::vector<Vec2>{{-5, 0}}));
  EXPECT_EQ(rock.GetComponent<ContactRecorder>()->relativeVelocities, (std::vector<Vec2>{{5, 0}}));
  PhysicsStep();
  EXPECT_EQ(Take(), (Journal{"rocket.CollisionStay(rock)", "rock.CollisionStay(rocket)"}));

  // Becoming a trigger ends the collision and begins a trigger contact.
  rock.SetIsTrigger(true);
  PhysicsStep();
  // Both changes come in one step, and the new trigger contact's enters are delivered before the
  // old collision's exits.
  EXPECT_EQ(Take(), (Journal{"rocket.TriggerEnter(rock)", "rock.TriggerEnter(rocket)",
                             "rocket.CollisionExit(rock)", "rock.CollisionExit(rocket)"}));
}

TEST_F(PhysicsStepTest, AColliderSwitchedOffEndsItsContactsAtOnce) {
  auto& piece = Make("piece");
  auto& target = Make("target", {0.5f, 0, 0});
  target.SetIsTrigger(true);
  // The target and this one lie 1.1 apart on opposite sides of the piece. They do not touch each
  // other, so each contact below involves the piece.
  auto& third = Make("third", {-0.6f, 0, 0});
  third.SetIsTrigger(true);
  PhysicsStep();
  Take();
  // The other side still exists and is live while it hears the exit.
  piece.sceneObject().GetComponent<ContactRecorder>()->react =
      [](const std::string&, Collider2D& other) { EXPECT_TRUE(other.isActiveAndEnabled()); };
  target.GetComponent<ContactRecorder>()->react = [](const std::string& message,
                                                     Collider2D& other) {
    // The filter matters because this callback stays in place when the piece is switched on again.
    // The piece is already off when the target hears its exit, but on when the target hears the
    // new enter.
    if (message == "TriggerExit") {
      EXPECT_FALSE(other.isActiveAndEnabled());
    }
  };

  piece.SetEnabled(false);
  // SetEnabled delivers the exits itself, without a step: one contact after the other, and within
  // each the piece's side first.
  EXPECT_EQ(Take(), (Journal{"piece.TriggerExit(target)", "target.TriggerExit(piece)",
                             "piece.TriggerExit(third)", "third.TriggerExit(piece)"}))
      << "the piece's own recorder is still live and hears its exits too";
  PhysicsStep();
  EXPECT_TRUE(Take().empty());

  piece.SetEnabled(true);
  PhysicsStep();
  EXPECT_EQ(Take().size(), 4u) << "both contacts begin again";
  piece.sceneObject().SetActive(false);
  EXPECT_EQ(Take(), (Journal{"target.TriggerExit(piece)", "third.TriggerExit(piece)"}))
      << "an inactive object hears nothing itself";
}

TEST_F(PhysicsStepTest, ADestroyedColliderSaysGoodbyeWhileTheOtherStillExists) {
  auto& piece = Make("piece");
  auto& target = Make("target", {0.5f, 0, 0});
  target.SetIsTrigger(true);
  PhysicsStep();
  Take();
  // The exit is sent from within DestroyNow while the piece's collider can still be used, so a
  // handler may read the collider it is given. The piece's own recorder is not told.
  target.GetComponent<ContactRecorder>()->react = [](const std::string&, Collider2D& other) {
    EXPECT_TRUE(other.isAlive());
  };
  DestroyNow(piece.sceneObject());
  EXPECT_EQ(Take(), (Journal{"target.TriggerExit(piece)"}));

  // Takes the place of the destroyed piece, so the target starts a fresh contact for the deferred
  // Destroy to end.
  auto& next = Make("next", {0.5f, 0, 0});
  PhysicsStep();
  Take();
  Destroy(next.sceneObject());  // processed at the next phase boundary, with its exit
  Step();
  EXPECT_EQ(Take(), (Journal{"target.TriggerExit(next)"}));
}

// Destroys a collider from its PhysicsStep callback, before that step's physics.
class Demolisher : public Behaviour {
  ENGINE_COMPONENT(Demolisher, "Engine.Tests.Demolisher");

 public:
  Ref<Collider2D> target;

 private:
  void PhysicsStep() {
    // The callback also runs in steps after the target is gone, so the reference is tested before
    // it is used.
    if (target) Destroy(*target);
  }
};

TEST_F(PhysicsStepTest, AColliderMarkedForDestructionLeavesItsContactsInThatStep) {
  auto& target = Make("target");
  Make("doomed", {0.5f, 0, 0});
  PhysicsStep();
  Take();
  // The point x = 0.9 lies under the doomed collider but not under the target, so front() picks
  // the right one. The final query at the same point relies on this too.
  SceneObject::Create("demolisher").AddComponent<Demolisher>().target =
      Physics2D::OverlapPointAll({0.9f, 0}).front();
  PhysicsStep();
  // The mark is made in the step's callback and the exits arrive in that same step, with no stay
  // in between.
  EXPECT_EQ(Take(), (Journal{"target.CollisionExit(doomed)", "doomed.CollisionExit(target)"}))
      << "the doomed object's recorder is live and hears the exit of its collider";
  EXPECT_TRUE(Physics2D::OverlapPointAll({0.9f, 0}).empty());
  (void)target;
}

TEST_F(PhysicsStepTest, AHandlerThatSwitchesAColliderOffStopsWhatWasDueForIt) {
  auto& a = Make("a");
  Make("b", {0.5f, 0, 0});
  auto& c = Make("c", {-0.5f, 0, 0});
  // a hears its enter with b first and switches c off: c's contact with a ends before c or a
  // heard its enter, so nobody hears an exit of it either.
  a.GetComponent<ContactRecorder>()->react = [&](const std::string& message, Collider2D&) {
    // This runs in the middle of delivery. The contact between a and b is untouched, so b still
    // hears its enter afterwards.
    if (message == "CollisionEnter") c.SetEnabled(false);
  };
  PhysicsStep();
  EXPECT_EQ(Take(), (Journal{"a.CollisionEnter(b)", "b.CollisionEnter(a)"}))
      << "no side heard an enter of c's contacts, so none hears their exit";
}

TEST_F(PhysicsStepTest, PairsTheRulesExclude) {
  // The layer matrix.
  auto& a = Make("a");
  auto& b = Make("b", {0.2f, 0, 0});
  a.sceneObject().SetLayer(3);
  b.sceneObject().SetLayer(4);
  Physics2D::IgnoreLayerCollision(3, 4);
  // Set as (3, 4) and read as (4, 3), since the order of the layers does not matter.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(4, 3));
  PhysicsStep();
  EXPECT_TRUE(Take().empty());
  Physics2D::IgnoreLayerCollision(3, 4, false);
  PhysicsStep();
  EXPECT_EQ(Take().size(), 2u) << "allowed again, the pair meets at the next step";
  // Ends the contact between a and b. Its exits are thrown away by Take, so the second half starts
  // with an empty journal.
  a.SetEnabled(false);
  Take();

  // Two colliders of one object, or of one body's objects, never touch each other.
  SceneObject& vehicle = SceneObject::Create("vehicle");
  // Far enough from b, which is still live near the origin, that nothing but the vehicle's own
  // colliders could meet.
  vehicle.transform().SetPosition({20, 0, 0});
  vehicle.AddComponent<Body2D>();
  vehicle.AddComponent<CircleCollider2D>();
  vehicle.AddComponent<BoxCollider2D>();
  // The wheel has no body of its own, so its collider belongs to the vehicle's body. It sits on
  // top of the vehicle's colliders and would touch them if the rule did not hold.
  SceneObject& wheel = SceneObject::Create("wheel", vehicle.transform());
  wheel.AddComponent<CircleCollider2D>();
  Record(wheel);
  PhysicsStep();
  const Journal got = Take();
  EXPECT_TRUE(got.empty()) << ::testing::PrintToString(got);
}

TEST_F(PhysicsStepTest, MessagesReachTheBodysObjectToo) {
  SceneObject& car = SceneObject::Create("car");
  car.AddComponent<Body2D>();
  // The car has the body and the recorder, and the bumper has the collider. The wall is still told
  // about the bumper, because a message names the collider and not the body's object.
  Record(car);
  SceneObject& bumper = SceneObject::Create("bumper", car.transform());
  bumper.AddComponent<BoxCollider2D>();
  Make("wall", {0.8f, 0, 0});
  PhysicsStep();
  EXPECT_EQ(Take(), (Journal{"car.CollisionEnter(wall)", "wall.CollisionEnter(bumper)"}))
      << "the body's object hears its colliders' contacts, even with nobody on theirs";
  PhysicsStep();
  EXPECT_EQ(Take(), (Journal{"car.CollisionStay(wall)", "wall.CollisionStay(bumper)"}));
  // With a recorder on both, the collider's own object hears each message before the body's object
  // does. The exits come from SetEnabled, without another step.
  Record(bumper);
  bumper.GetComponent<BoxCollider2D>()->SetEnabled(false);
  EXPECT_EQ(Take(), (Journal{"bumper.CollisionExit(wall)", "car.CollisionExit(wall)",
                             "wall.CollisionExit(bumper)"}));
}

TEST_F(PhysicsStepTest, WhoHearsFollowsTheSidesComponentsAndBodyWithinAStep) {
  SceneObject& car = SceneObject::Create("car");
  Body2D& body = car.AddComponent<Body2D>();
  ContactRecorder& driver = Record(car);
  SceneObject& bumper = SceneObject::Create("bumper", car.transform());
  bumper.AddComponent<BoxCollider2D>();
  Make("left", {-0.8f, 0, 0});
  Make("right", {0.8f, 0, 0});
  PhysicsStep();
  EXPECT_EQ(Take(), (Journal{"car.CollisionEnter(left)", "left.CollisionEnter(bumper)",
                             "car.CollisionEnter(right)", "right.CollisionEnter(bumper)"}));
  // A receiver added between steps hears the next one; a body destroyed by its object's first
  // stay takes its object out of the rest of that step.
  Record(bumper);
  // The body goes during the stay with left. The car is therefore missing from the stay with
  // right, while the bumper and both walls still hear theirs. The contacts themselves go on, since
  // the bumper's collider is still there.
  driver.react = [&](const std::string& message, Collider2D&) {
    if (message == "CollisionStay") Destroy(body);
  };
  PhysicsStep();
  EXPECT_EQ(Take(), (Journal{"bumper.CollisionStay(left)", "car.CollisionStay(left)",
                             "left.CollisionStay(bumper)", "bumper.CollisionStay(right)",
                             "right.CollisionStay(bumper)"}));
  EXPECT_EQ(bumper.GetComponent<BoxCollider2D>()->attachedBody(), nullptr);
}

TEST_F(PhysicsStepTest, BodiesMoveByTheirVelocitiesInTheStep) {
  auto make = [](const std::string& name, BodyType2D type) -> Body2D& {
    SceneObject& object = SceneObject::Create(name);
    // A depth other than zero lets the test show that moving in the plane leaves z as it was.
    object.transform().SetPosition({0, 0, 7});
    Body2D& body = object.AddComponent<Body2D>();
    body.SetBodyType(type);
    body.SetVelocity({1, 0});
    body.SetGravityScale(2);
    return body;
  };
  Body2D& dynamic = make("dynamic", BodyType2D::Dynamic);
  Body2D& kinematic = make("kinematic", BodyType2D::Kinematic);
  Body2D& still = make("static", BodyType2D::Static);
  Body2D& floating = make("floating", BodyType2D::Dynamic);
  floating.SetGravityScale(0);
  floating.SetAngularVelocity(90);
  // With a gravity scale of 2, one step adds -10 * 2 * 0.02 = -0.4 to a dynamic body's vertical
  // speed.
  Physics2D::SetGravity({0, -10});

  PhysicsStep();
  // Gravity first, then the move: v = (1, -0.4) after one step of 0.02 s.
  EXPECT_EQ(dynamic.velocity(), Vec2(1, -0.4f));
  // The move uses the velocity that gravity has just changed: y = -0.4 * 0.02 = -0.008. Moving
  // first would have left y at 0.
  EXPECT_EQ(dynamic.position(), Vec2(0.02f, -0.008f));
  // A kinematic body follows its velocity but takes no gravity, although its scale is 2 as well.
  // The static one ignores both.
  EXPECT_EQ(kinematic.position(), Vec2(0.02f, 0));
  EXPECT_EQ(still.position(), Vec2(0, 0));
  EXPECT_EQ(floating.position(), Vec2(0.02f, 0));
  // Angular velocity is in degrees per second: 90 * 0.02 = 1.8.
  EXPECT_NEAR(floating.rotation(), 1.8f, 1e-4f);
  EXPECT_EQ(dynamic.transform().position().z, 7.0f) << "z stays";

  kinematic.MovePosition({4, 4});
  kinematic.MoveRotation(30);
  EXPECT_EQ(kinematic.position(), Vec2(0.02f, 0)) << "the move waits for the step";
  PhysicsStep();
  // The requested position replaces the velocity for this step; adding both would have given x =
  // 4.02 already.
  EXPECT_EQ(kinematic.position(), Vec2(4, 4));
  EXPECT_NEAR(kinematic.rotation(), 30.0f, 1e-4f);
  PhysicsStep();
  // The request is used up after one step, so x goes on by 1 * 0.02 from 4.
  EXPECT_EQ(kinematic.position(), Vec2(4.02f, 4)) << "then its velocity again";
}

}  // namespace
}  // namespace engine
