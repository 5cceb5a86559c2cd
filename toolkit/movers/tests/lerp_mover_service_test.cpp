// The mover service: value joints smoothed per frame, velocity joints per physics step, and how
// joints leave (remove, terminate, replaced, client destroyed).

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics3d/body3d.h"
#include "engine/testing/test_engine.h"
#include "toolkit/movers/lerp_client_adapters.h"
#include "toolkit/movers/lerp_mover_service.h"
#include "toolkit/movers/lerp_mover_service_internal.h"

namespace Zarn::Game::Movers {
namespace {

using Core::LerpClientAgularVelocityRigidbody;
using Core::LerpClientFloat;
using Core::LerpClientTransform;
using Core::LerpClientVelocityRigidbody;
using Core::LerpMove::LerpClient;
using Core::LerpMove::TerminateFlags;
using Core::LerpMove::Internal::LerpMoverServiceInternal;
using engine::Quat;
using engine::Vec3;

// A float client with its joint towards a target.
struct FloatJoint {
  // Shared with the service, so a test can read the moved value here or register the same client
  // again.
  std::shared_ptr<LerpClientFloat> client;
  LerpJoint<float> joint;
};

// The client gets its start value before it is registered and the joint its target after, so on
// return nothing has moved yet: the first pass takes the client from `from` towards `to`.
FloatJoint AddFloat(LerpMoverServiceInternal& service, float from, float to,
                    LerpConfig config = {}) {
  auto client = std::make_shared<LerpClientFloat>();
  client->SetLerpPosition(from);
  LerpJoint<float> joint = service.AddJoint<float>(client, config);
  joint.SetTargetPosition(to);
  return {client, joint};
}

// The default k gives t = 10 x 0.05 = 0.5, so each pass halves what is left: 1, 0.5, 0.25, 0.125.
// A third pass still ends 0.125 short, which is why onEqual has not run.
TEST(LerpMoverServiceInternalTest, EachFrameCoversKTimesDtOfTheRemainingDistance) {
  LerpMoverServiceInternal service;
  FloatJoint half = AddFloat(service, 0, 1);
  int equals = 0;
  half.joint.onEqual() += engine::Lambda([&equals] { ++equals; });
  std::vector<float> seen;
  for (int frame = 0; frame < 3; ++frame) {
    service.Update(0.05f);
    seen.push_back(half.client->lerpPosition());
  }
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.75f, 0.875f}));
  EXPECT_EQ(equals, 0);

  // With k = 10 these steps give t = 1 and t = 5. Both must land on exactly 1, so a long frame may
  // not carry the client past its target.
  for (const float dt : {0.1f, 0.5f}) {  // t reaches 1: there in one step, equal in that step
    FloatJoint whole = AddFloat(service, 0, 1);
    bool equalInStep = false;
    whole.joint.onEqual() += engine::Lambda([&] { equalInStep = true; });
    service.Update(dt);
    EXPECT_EQ(whole.client->lerpPosition(), 1.0f) << dt;
    EXPECT_TRUE(equalInStep) << dt;
  }
}

// A plain halving would leave the client at 0.00075. Because that is close enough to count as
// equal, the target itself is written, which lets the comparison be exact and keeps a joint from
// creeping up on its target without end.
TEST(LerpMoverServiceInternalTest, AVectorClientWithinEpsIsWrittenExactlyTheTarget) {
  LerpMoverServiceInternal service;
  auto client = std::make_shared<LerpClient<Vec3>>(Vec3(0, 0, 0));
  LerpJoint<Vec3> joint = service.AddJoint<Vec3>(client, LerpConfig{});
  joint.SetTargetPosition({0.0015f, 0, 0});
  service.Update(0.05f);  // halfway is 0.00075 from the target: below eps
  EXPECT_EQ(client->lerpPosition(), Vec3(0.0015f, 0, 0));
  EXPECT_TRUE(joint.isEqual());
}

// onEqual marks the change from unequal to equal, not the state. The second pass finds the client
// resting at 1 and stays quiet; the half step from 1 to 2 makes the joint unequal, and the full
// step to 3 is a new arrival.
TEST(LerpMoverServiceInternalTest, OnEqualRunsOnEachArrivalAndNotWhileResting) {
  LerpMoverServiceInternal service;
  FloatJoint moved = AddFloat(service, 0, 1);
  int equals = 0;
  moved.joint.onEqual() += engine::Lambda([&equals] { ++equals; });
  service.Update(0.1f);
  service.Update(0.1f);
  EXPECT_EQ(equals, 1);
  moved.joint.SetTargetPosition(3);
  service.Update(0.05f);
  EXPECT_EQ(equals, 1);
  service.Update(0.1f);
  EXPECT_EQ(equals, 2);
}

TEST(LerpMoverServiceInternalTest, RemoveLeavesAfterOneMoreStepOnceEqualAndThenReportsFinish) {
  LerpMoverServiceInternal service;
  FloatJoint joint = AddFloat(service, 0, 1);
  service.Update(0.1f);  // arrived
  int finishes = 0;
  // A start value the service could not report here, so the 0 checked below must have been read
  // inside the handler.
  std::size_t countInFinish = 99;
  joint.joint.onFinish() += engine::Lambda([&] {
    ++finishes;
    countInFinish = service.entryCount();  // it has left before onFinish runs
  });
  // Being equal already does not make Remove take effect on the spot. The entry stays for one more
  // pass, which steps it to the new target at 2, finds it equal and only then lets it go.
  joint.joint.Remove();
  joint.joint.SetTargetPosition(2);  // the last step still moves it
  service.Update(0.1f);
  EXPECT_EQ(joint.client->lerpPosition(), 2.0f);
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(countInFinish, 0u);
  EXPECT_TRUE(joint.joint.isFinish());

  // The counterpart: one half step brings this client to 5 of 10, so the removal stays pending and
  // the entry remains in the list.
  FloatJoint far = AddFloat(service, 0, 10);
  far.joint.Remove();
  service.Update(0.05f);  // not equal yet: keeps moving
  EXPECT_EQ(service.entryCount(), 1u);
  EXPECT_FALSE(far.joint.isFinish());
}

// Terminate only marks the entry; the pass that owns the joint takes it out. A float joint belongs
// to the frame pass, so the physics pass must leave it alone. The client stays at 0, where a
// normal step would have brought it to 0.5.
TEST(LerpMoverServiceInternalTest, TerminateLeavesOnTheNextPassWithoutMoving) {
  LerpMoverServiceInternal service;
  FloatJoint joint = AddFloat(service, 0, 1);
  int finishes = 0;
  joint.joint.onFinish() += engine::Lambda([&finishes] { ++finishes; });
  joint.joint.Terminate();
  service.PhysicsStepUpdate(0.02f);  // another pass kind: not this one's
  EXPECT_EQ(finishes, 0);
  service.Update(0.05f);
  EXPECT_EQ(joint.client->lerpPosition(), 0.0f);
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(service.entryCount(), 0u);
}

// Disabling skips the movement but not the check for leaving. If a pass passed over disabled
// entries altogether, a terminated one would stay in the list and never report its finish.
TEST(LerpMoverServiceInternalTest, ADisabledJointIsFrozenButStillLeavesWhenTerminated) {
  LerpMoverServiceInternal service;
  FloatJoint joint = AddFloat(service, 0, 1);
  joint.joint.SetEnabled(false);
  service.Update(0.05f);
  EXPECT_EQ(joint.client->lerpPosition(), 0.0f);
  EXPECT_EQ(service.entryCount(), 1u);
  joint.joint.Terminate();
  service.Update(0.05f);
  EXPECT_TRUE(joint.joint.isFinish());
  EXPECT_EQ(service.entryCount(), 0u);
}

// Entries are matched by client, so one client has at most one joint. Were both stepped, the
// second would bring it to -0.5 and the first would then pull it back to 0.25. Being replaced is
// not finishing: the old handle gets no onFinish and isFinish stays false.
TEST(LerpMoverServiceInternalTest, ASecondJointForTheSameClientReplacesTheFirstSilently) {
  LerpMoverServiceInternal service;
  FloatJoint first = AddFloat(service, 0, 1);
  int firstFinishes = 0;
  first.joint.onFinish() += engine::Lambda([&firstFinishes] { ++firstFinishes; });
  LerpJoint<float> second = service.AddJoint<float>(first.client, LerpConfig{});
  second.SetTargetPosition(-1);
  service.Update(0.05f);
  EXPECT_EQ(first.client->lerpPosition(), -0.5f);
  EXPECT_EQ(service.entryCount(), 1u);
  EXPECT_EQ(firstFinishes, 0);
  EXPECT_FALSE(first.joint.isFinish());
}

TEST(LerpMoverServiceInternalTest, JointsKeepTheSettingsTheyWereMadeWith) {
  LerpMoverServiceInternal service;
  LerpConfig settings;
  FloatJoint a = AddFloat(service, 0, 1, settings);
  FloatJoint b = AddFloat(service, 0, 1, settings);
  settings.k = 1;  // made already: no effect
  // config() reaches this joint's own settings, which the next pass reads: b moves by 2 x 0.05 =
  // 0.1, while a keeps the default k and moves by 0.5.
  b.joint.config().k = 2;
  service.Update(0.05f);
  EXPECT_FLOAT_EQ(a.client->lerpPosition(), 0.5f);
  EXPECT_FLOAT_EQ(b.client->lerpPosition(), 0.1f);
}

// A pass runs from the newest entry to the oldest and calls handlers while it is still walking the
// list, so the walk has to survive entries being removed and added under it.
TEST(LerpMoverServiceInternalTest, NewerJointsStepFirstAndHandlersMayChangeTheList) {
  LerpMoverServiceInternal service;
  std::vector<std::string> order;
  FloatJoint older = AddFloat(service, 0, 1);
  FloatJoint newer = AddFloat(service, 0, 1);
  auto replacement = std::make_shared<LerpClientFloat>();
  older.joint.onEqual() += engine::Lambda([&] { order.push_back("older"); });
  newer.joint.onEqual() += engine::Lambda([&] {
    order.push_back("newer");
    // Dropping the older joint and adding another inside the pass: the older one is not
    // stepped any more, the new one waits for the next pass.
    service.RemoveJoins(older.client.get());
    service.AddJoint<float>(replacement, LerpConfig{}).SetTargetPosition(5);
  });
  service.Update(0.1f);
  EXPECT_EQ(order, std::vector<std::string>{"newer"});
  EXPECT_EQ(older.client->lerpPosition(), 0.0f);
  EXPECT_EQ(replacement->lerpPosition(), 0.0f);
  service.Update(0.1f);
  EXPECT_EQ(replacement->lerpPosition(), 5.0f);
  // What remains is the newer joint, resting at 1, and the replacement.
  EXPECT_EQ(service.entryCount(), 2u);

  // A finish handler that registers the same client again.
  newer.joint.Terminate();
  // Subscribing after Terminate is early enough, since onFinish runs in the next pass. That pass
  // drops the old entry and registers the client anew from inside the handler; the second pass
  // moves it from 1 to -1.
  newer.joint.onFinish() += engine::Lambda(
      [&] { service.AddJoint<float>(newer.client, LerpConfig{}).SetTargetPosition(-1); });
  service.Update(0.1f);
  service.Update(0.1f);
  EXPECT_EQ(newer.client->lerpPosition(), -1.0f);
}

TEST(LerpMoverServiceInternalTest, OrderAndReplacementHoldWhileManyJointsLeave) {
  LerpMoverServiceInternal service;
  std::vector<FloatJoint> joints;
  std::vector<int> order;
  for (int i = 0; i < 8; ++i) {
    joints.push_back(AddFloat(service, 0, 1));
    joints.back().joint.onEqual() += engine::Lambda([&order, i] { order.push_back(i); });
  }
  // Joints 0, 2, 4 and 6 leave in the same pass that steps the others, so gaps open all through
  // the list while it is being walked.
  for (int i = 0; i < 8; i += 2) joints[i].joint.Terminate();
  service.Update(0.1f);  // half of them leave; the rest arrive, newest first
  EXPECT_EQ(order, (std::vector<int>{7, 5, 3, 1}));
  EXPECT_EQ(service.entryCount(), 4u);

  // The survivors moved up in the list; each is still found by its client.
  service.RemoveJoins(joints[1].client.get());
  service.RemoveJoins(joints[5].client.get());
  EXPECT_EQ(service.entryCount(), 2u);
  // The handles of removed joints still accept a target, but nothing steps them: clients 1 and 5
  // stay at 1 while 3 and 7 go on to 2.
  for (FloatJoint& joint : joints) joint.joint.SetTargetPosition(2);
  service.Update(0.1f);
  EXPECT_EQ(joints[1].client->lerpPosition(), 1.0f);
  EXPECT_EQ(joints[5].client->lerpPosition(), 1.0f);
  EXPECT_EQ(joints[3].client->lerpPosition(), 2.0f);

  // Registered again, a client is the newest and steps first.
  order.clear();
  // The old handler for client 1 also records a 1, so a single 1 in the final order shows that the
  // removed joint did not come back with its client.
  LerpJoint<float> again = service.AddJoint<float>(joints[1].client, LerpConfig{});
  again.onEqual() += engine::Lambda([&order] { order.push_back(1); });
  again.SetTargetPosition(3);
  for (const int i : {3, 7}) joints[i].joint.SetTargetPosition(3);
  // Client 1 goes from 1 to 2, and clients 3 and 7 from 2 to 2.5. The full step after it brings
  // all three to 3, each as a fresh arrival.
  service.Update(0.05f);  // halfway: no longer equal
  service.Update(0.1f);
  EXPECT_EQ(order, (std::vector<int>{1, 7, 3}));
}

// A joint keeps its own state alive, so its target can be set and read after the service is gone.
// Destroying the service is not a finish: the client stays where the last pass left it, at 0.5,
// and no handler runs.
TEST(LerpMoverServiceInternalTest, JointsOutliveTheirService) {
  auto client = std::make_shared<LerpClientFloat>();
  std::optional<LerpJoint<float>> joint;
  int finishes = 0;
  {
    LerpMoverServiceInternal service;
    joint.emplace(service.AddJoint<float>(client, LerpConfig{}));
    joint->onFinish() += engine::Lambda([&finishes] { ++finishes; });
    joint->SetTargetPosition(1);
    service.Update(0.05f);
  }
  joint->SetTargetPosition(4);
  EXPECT_EQ(joint->target().lerpPosition(), 4.0f);
  EXPECT_FLOAT_EQ(client->lerpPosition(), 0.5f);
  EXPECT_FALSE(joint->isFinish());
  EXPECT_EQ(finishes, 0);
}

// The joint handles are dropped at once, so the service alone keeps the entries alive. 4 clients
// over 1000 rounds make 4000 entries, yet only the latest 4 may hold slots. Each full step reaches
// its round's number, which ends at 999.
TEST(LerpMoverServiceInternalTest, ReplacedEntriesAreFreedAtOnce) {
  LerpMoverServiceInternal service;
  std::vector<std::shared_ptr<LerpClientFloat>> clients;
  for (int i = 0; i < 4; ++i) clients.push_back(std::make_shared<LerpClientFloat>());
  for (int round = 0; round < 1000; ++round) {
    for (auto& client : clients) {
      service.AddJoint<float>(client, LerpConfig{}).SetTargetPosition(static_cast<float>(round));
    }
    service.Update(0.1f);
  }
  EXPECT_EQ(service.entryCount(), 4u);
  EXPECT_EQ(service.slotsInUse(), 4u);  // every replaced entry was freed
  for (auto& client : clients) EXPECT_EQ(client->lerpPosition(), 999.0f);
}

class LerpMoverServiceTest : public engine::testing::TestEngine {
 protected:
  // Declared before `service`, whose initializer adds the component to this object; members are
  // initialized in declaration order.
  engine::SceneObject& serviceObject = engine::SceneObject::Create("LerpService");
  LerpMoverService& service = serviceObject.AddComponent<LerpMoverService>();
};

// The test still holds the client, so only the loss of the object behind it can end the joint. The
// next pass drops the entry without writing to the transform and without onFinish, as opposed to a
// joint that was removed or terminated.
TEST_F(LerpMoverServiceTest, AJointOfADestroyedObjectIsDroppedWithoutFinish) {
  engine::SceneObject& piece = engine::SceneObject::Create("Piece");
  auto client = std::make_shared<LerpClientTransform>(piece.transform());
  LerpJoint<Vec3> joint = service.AddJoint<Vec3>(client);
  joint.SetTargetPosition({5, 0, 0});
  int finishes = 0;
  joint.onFinish() += engine::Lambda([&finishes] { ++finishes; });
  Step();
  EXPECT_GT(piece.transform().position().x, 0.0f);

  engine::DestroyNow(piece);
  Step();
  EXPECT_EQ(service.service().entryCount(), 0u);
  EXPECT_EQ(finishes, 0);
  EXPECT_FALSE(joint.isFinish());
}

TEST_F(LerpMoverServiceTest, TheFramePassUsesScaledTimeUnlessToldOtherwise) {
  engine::SceneObject& piece = engine::SceneObject::Create("Piece");
  LerpJoint<Vec3> joint =
      service.AddJoint<Vec3>(std::make_shared<LerpClientTransform>(piece.transform()));
  joint.SetTargetPosition({1, 0, 0});
  engine::Time::SetTimeScale(0);
  Step(3);
  EXPECT_EQ(piece.transform().position().x, 0.0f);
  service.unscaledTime = true;
  Step();
  // One frame of 1/60 s with k = 10 covers 10/60 of the distance of 1.
  EXPECT_NEAR(piece.transform().position().x, 10.0f / 60.0f, 1e-5f);
  // The time scale is static rather than part of the fixture, so it is set back for whatever runs
  // next.
  engine::Time::SetTimeScale(1);
}

TEST_F(LerpMoverServiceTest, VelocityJointsPushTheBodyAndTerminateCutsItsSpeed) {
  engine::SceneObject& piece = engine::SceneObject::Create("Body");
  engine::Body3D& body = piece.AddComponent<engine::Body3D>();
  LerpJointVelocity joint = service.AddJoint(std::make_shared<LerpClientVelocityRigidbody>(body));
  EXPECT_EQ(joint.target().lerpPosition(), Vec3::zero);  // a holder of where the body is

  body.SetVelocity({3, 0, 0});
  // Calling the pass directly leaves the simulation out: the body stays at the origin and only its
  // velocity changes, which keeps the numbers below exact.
  service.service().PhysicsStepUpdate(0.02f);  // at the target: zero each step
  EXPECT_EQ(body.velocity(), Vec3::zero);

  joint.SetTargetPosition({1, 0, 0});
  service.service().PhysicsStepUpdate(0.02f);
  // next = 0.2; (0.2 - 0) x 2 / 0.02 = 20, at the limit
  EXPECT_NEAR(body.velocity().x, 20.0f, 1e-3f);
  joint.SetTargetPosition({10, 0, 0});
  service.service().PhysicsStepUpdate(0.02f);
  // Here next = 2, and 2 x 2 / 0.02 = 200 is cut to 20.
  EXPECT_NEAR(body.velocity().magnitude(), 20.0f, 1e-3f);  // limited

  // The speed drops from 20 to 5 inside the call, before any pass. The entry itself leaves in the
  // next physics pass, which must not write a velocity any more.
  joint.Terminate(TerminateFlags::None);
  EXPECT_NEAR(body.velocity().magnitude(), 5.0f, 1e-4f);
  body.SetVelocity({0, 3, 0});
  service.service().PhysicsStepUpdate(0.02f);
  EXPECT_EQ(body.velocity(), Vec3(0, 3, 0));  // gone without a step
  EXPECT_TRUE(joint.isFinish());

  LerpJointVelocity again = service.AddJoint(std::make_shared<LerpClientVelocityRigidbody>(body),
                                             std::make_shared<LerpClient<Vec3>>(Vec3(9, 9, 9)));
  body.SetVelocity({0, 30, 0});
  // With this flag the call stops the body completely instead of leaving it some speed.
  again.Terminate(TerminateFlags::ResetInertia);
  EXPECT_EQ(body.velocity(), Vec3::zero);
}

TEST_F(LerpMoverServiceTest, AngularJointsTurnTheBodyTowardsItsTarget) {
  engine::SceneObject& piece = engine::SceneObject::Create("Body");
  engine::Body3D& body = piece.AddComponent<engine::Body3D>();
  LerpJointAgularVelocity joint =
      service.AddJoint(std::make_shared<LerpClientAgularVelocityRigidbody>(body),
                       std::make_shared<LerpClient<Quat>>(Quat::AngleAxis(10, Vec3::up)));
  service.service().PhysicsStepUpdate(0.02f);
  // A fifth of 10 degrees in 0.02 s is 100 degrees per second, doubled, then cut to the limit.
  EXPECT_NEAR(body.angularVelocity().y, 20.0f, 1e-2f);
  EXPECT_NEAR(body.angularVelocity().x, 0.0f, 1e-3f);

  bool equal = false;
  joint.onEqual() += engine::Lambda([&equal] { equal = true; });
  // Puts the body at its target by hand, so the next pass finds it equal, raises onEqual and
  // clears the spin left from the step before.
  body.SetRotation(Quat::AngleAxis(10, Vec3::up));
  service.service().PhysicsStepUpdate(0.02f);
  EXPECT_TRUE(equal);
  EXPECT_EQ(body.angularVelocity(), Vec3::zero);
}

TEST_F(LerpMoverServiceTest, TheComponentStepsBothPassesInTheEngineLoop) {
  engine::SceneObject& piece = engine::SceneObject::Create("Body");
  engine::Body3D& body = piece.AddComponent<engine::Body3D>();
  service.AddJoint(std::make_shared<LerpClientVelocityRigidbody>(body))
      .SetTargetPosition({1, 0, 0});
  LerpJoint<Vec3> scale =
      service.AddJoint<Vec3>(std::make_shared<Core::LerpClientScaleTransform>(piece.transform()));
  scale.SetTargetPosition({2, 2, 2});
  // Nothing calls the passes by hand here; the component has to drive both. The position is only
  // near 1 because the simulation moves the body by its velocity, while the scale is exact because
  // a value joint ends by writing the target itself.
  StepSeconds(2.0);
  EXPECT_NEAR(body.position().x, 1.0f, 0.01f);
  EXPECT_EQ(piece.transform().localScale(), Vec3(2, 2, 2));
}

}  // namespace
}  // namespace Zarn::Game::Movers
