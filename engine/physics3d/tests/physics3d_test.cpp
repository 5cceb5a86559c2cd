/*
 * Runs the 3D triggers and bodies through real engine steps and checks the messages by exact text
 * and order. Make builds an object with a collider and a recorder that writes to the fixture's
 * journal; each test moves, turns or destroys objects, calls PhysicsStep and compares what Take
 * returns. Take also empties the journal, so each check sees only the messages since the last one.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quat.h"
#include "engine/physics3d/body3d.h"
#include "engine/physics3d/box_collider3d.h"
#include "engine/physics3d/contact_messages.h"
#include "engine/physics3d/sphere_collider3d.h"
#include "engine/testing/test_engine.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Writes lines such as "zone.Enter(ball)", receiver first, and marks those that arrive outside a
// fixed step. journal must be set before the first message, as Write does not test it for null.
class TriggerRecorder3D : public Behaviour, public IOnTrigger3DEnter, public IOnTrigger3DExit {
  ENGINE_COMPONENT(TriggerRecorder3D, "Engine.Tests.TriggerRecorder3D");

 public:
  Journal* journal = nullptr;
  void OnTrigger3DEnter(Collider3D& other) override { Write("Enter", other); }
  void OnTrigger3DExit(Collider3D& other) override { Write("Exit", other); }

 private:
  void Write(const char* message, Collider3D& other) {
    journal->push_back(name() + "." + message + "(" + other.name() + ")" +
                       (Time::inFixedStep() ? "" : " outside the step"));
  }
};

class Physics3DTest : public testing::TestEngine {
 protected:
  template <class T>
  T& Make(const std::string& name, Vec3 position, bool trigger) {
    SceneObject& object = SceneObject::Create(name);
    object.transform().SetPosition(position);
    T& collider = object.AddComponent<T>();
    collider.SetIsTrigger(trigger);
    object.AddComponent<TriggerRecorder3D>().journal = &journal;
    return collider;
  }
  // Steps until the fixed time moves on, since a frame need not contain a fixed step. A failed
  // ASSERT here leaves only this helper, and the calling test carries on.
  void PhysicsStep() {
    const double before = Time::fixedTime();
    ASSERT_TRUE(StepUntil([&] { return Time::fixedTime() > before; }, 3));
  }
  Journal Take() { return std::exchange(journal, {}); }
  Journal journal;
};

TEST_F(Physics3DTest, TriggersHearEnterAndExitInTheStep) {
  auto& zone = Make<BoxCollider3D>("zone", {0, 0, 0}, true);
  zone.SetSize({2, 2, 2});
  auto& ball = Make<SphereCollider3D>("ball", {3, 0, 0}, false);
  auto& other = Make<SphereCollider3D>("solid", {3, 0, 0.2f}, false);
  (void)other;
  // The ball has radius 0.5 and the box ends at x = 1. After one step the ball is at x = 2 and
  // starts at 1.5, still clear; after two it is at x = 1 and overlaps.
  Body3D& body = ball.sceneObject().AddComponent<Body3D>();
  body.SetVelocity({-50, 0, 0});  // one unit per step
  PhysicsStep();
  EXPECT_TRUE(Take().empty()) << "two solid colliders do not interact; the ball is 1.5 away";
  PhysicsStep();  // at x = 1 the sphere reaches into the box
  EXPECT_EQ(Take(), (Journal{"zone.Enter(ball)", "ball.Enter(zone)"}));
  PhysicsStep();
  EXPECT_TRUE(Take().empty()) << "no stay messages in 3D";
  body.SetVelocity({0, 0, 0});
  ball.transform().SetPosition({0, 3, 0});
  PhysicsStep();
  EXPECT_EQ(Take(), (Journal{"zone.Exit(ball)", "ball.Exit(zone)"}));
}

// Colliders leave the world from anywhere in it (the last one takes the place of the one that
// left); those that stay still meet, and still hear their exits.
TEST_F(Physics3DTest, CollidersThatStayKeepMeetingWhenOthersLeave) {
  std::vector<SphereCollider3D*> row;
  for (int i = 0; i < 6; ++i) {
    row.push_back(&Make<SphereCollider3D>("s" + std::to_string(i), {10.0f * i, 0, 0}, true));
  }
  PhysicsStep();
  ASSERT_TRUE(Take().empty());
  // With live slots 0 to 5 in row order, these removals cover a middle, a first and a last place:
  // {0, 5, 2, 3, 4}, then {4, 5, 2, 3}, then {4, 5, 2}.
  DestroyNow(row[1]->sceneObject());
  DestroyNow(row[0]->sceneObject());
  DestroyNow(row[3]->sceneObject());
  row[5]->transform().SetPosition({20.5f, 0, 0});  // onto s2
  PhysicsStep();
  EXPECT_EQ(Take(), (Journal{"s2.Enter(s5)", "s5.Enter(s2)"}));
  // s4 is now 0.5 from s2 and about 0.707 from s5, both within the summed radii of 1. The enters
  // come in order of the pairs' ids, not of position.
  row[4]->transform().SetPosition({20, 0.5f, 0});  // onto both
  PhysicsStep();
  EXPECT_EQ(Take(), (Journal{"s2.Enter(s4)", "s4.Enter(s2)", "s4.Enter(s5)", "s5.Enter(s4)"}));
  DestroyNow(row[2]->sceneObject());
  EXPECT_EQ(Take(), (Journal{"s5.Exit(s2) outside the step", "s4.Exit(s2) outside the step"}))
      << "in the order the contacts began";
  PhysicsStep();
  EXPECT_TRUE(Take().empty()) << "s4 and s5 still touch";
  row[5]->transform().SetPosition({50, 0, 0});
  PhysicsStep();
  EXPECT_EQ(Take(), (Journal{"s4.Exit(s5)", "s5.Exit(s4)"}));
}

TEST_F(Physics3DTest, TurnedBoxesAndScaledSpheresOverlapExactly) {
  // Two unit boxes 1.3 apart do not touch, until one turns 45 degrees about z (its corner
  // reaches 0.707 from its centre).
  auto& a = Make<BoxCollider3D>("a", {0, 0, 0}, true);
  // Along x the unturned boxes reach 0.5 + 0.5 = 1, short of 1.15; once b is turned they reach 0.5
  // + 0.707 = 1.207.
  auto& b = Make<BoxCollider3D>("b", {1.15f, 0, 0}, false);
  PhysicsStep();
  EXPECT_TRUE(Take().empty());
  b.transform().SetRotation(Quat::Euler(0, 0, 45));
  PhysicsStep();
  EXPECT_EQ(Take(), (Journal{"a.Enter(b)", "b.Enter(a)"}));
  b.SetEnabled(false);
  EXPECT_EQ(Take(), (Journal{"a.Exit(b) outside the step", "b.Exit(a) outside the step"}))
      << "switched off, its contacts end at once";

  auto& s = Make<SphereCollider3D>("s", {0, 0, 2.4f}, false);
  PhysicsStep();
  EXPECT_TRUE(Take().empty());
  // The sphere now starts at z = 2.4 - 2 = 0.4, inside the box that ends at 0.5; before, it
  // started at 1.9.
  s.transform().SetLocalScale({1, 1, 4});  // radius 2 now
  PhysicsStep();
  EXPECT_EQ(Take(), (Journal{"a.Enter(s)", "s.Enter(a)"}));
  DestroyNow(s.sceneObject());
  EXPECT_EQ(Take(), (Journal{"a.Exit(s) outside the step"}));
  (void)a;
}

TEST_F(Physics3DTest, BodiesMoveAndTurnUnlessKinematic) {
  SceneObject& object = SceneObject::Create("body");
  Body3D& body = object.AddComponent<Body3D>();
  body.SetVelocity({1, 2, 3});
  body.SetAngularVelocity({0, 0, 90});
  // A fixed step of 0.02 seconds gives the expected values: 1, 2 and 3 times 0.02 for the
  // position, and 90 * 0.02 = 1.8 degrees for the turn. No collider is needed for a body to move.
  PhysicsStep();
  EXPECT_EQ(body.position(), Vec3(0.02f, 0.04f, 0.06f));
  EXPECT_EQ(body.rotation(), Quat::Euler(0, 0, 1.8f));
  body.SetIsKinematic(true);
  PhysicsStep();
  EXPECT_EQ(body.position(), Vec3(0.02f, 0.04f, 0.06f));
}

}  // namespace
}  // namespace engine
