// The interpolation functions, the factory that picks them and the client adapters over
// transforms and 3D bodies.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/vec2.h"
#include "engine/physics3d/body3d.h"
#include "engine/testing/test_engine.h"
#include "toolkit/movers/lerp_client_adapters.h"
#include "toolkit/movers/lerp_functions.h"

namespace Zarn::Game::Movers::Core {
namespace {

using engine::Quat;
using engine::Vec3;
using LerpMove::LerpFunctionFactory;
using LerpMove::LerpFunctionFloat;
using LerpMove::LerpFunctionQuaternion;
using LerpMove::LerpFunctionVector3;
using LerpMove::NotSupportedError;

TEST(LerpFunctionsTest, FloatEqualityIsStrictWithinTheTolerance) {
  const auto& f = LerpFunctionFactory::GetLerpFunction<float>();
  EXPECT_TRUE(f.IsEqual(1.0f, 1.0005f, 0.001f));
  EXPECT_FALSE(f.IsEqual(1.0f, 1.002f, 0.001f));
  EXPECT_FALSE(f.IsEqual(0.0f, 0.5f, 0.5f));  // a difference of exactly e is not equal
}

TEST(LerpFunctionsTest, LerpClampsItsFractionForEveryType) {
  const auto& f = LerpFunctionFactory::GetLerpFunction<float>();
  EXPECT_FLOAT_EQ(f.Lerp(2.0f, 4.0f, 0.25f), 2.5f);
  // 1.5 is clamped to 1 and ends on the target; unclamped it would overshoot to 5.
  EXPECT_FLOAT_EQ(f.Lerp(2.0f, 4.0f, 1.5f), 4.0f);
  // -1 is clamped to 0 and stays at the start; unclamped it would give 0.
  EXPECT_FLOAT_EQ(f.Lerp(2.0f, 4.0f, -1.0f), 2.0f);

  const auto& v = LerpFunctionFactory::GetLerpFunction<Vec3>();
  EXPECT_EQ(v.Lerp({0, 0, 0}, {2, 4, 6}, 0.5f), Vec3(1, 2, 3));
  EXPECT_EQ(v.Lerp({0, 0, 0}, {2, 4, 6}, 1.5f), Vec3(2, 4, 6));
  // Unclamped this would give (0, -2, -4).
  EXPECT_EQ(v.Lerp({1, 1, 1}, {2, 4, 6}, -1.0f), Vec3(1, 1, 1));
  // The distance is about 0.00085, below the tolerance.
  EXPECT_TRUE(v.IsEqual({0, 0, 0}, {0.0006f, 0.0006f, 0}, 0.001f));  // distance, not per axis
  // Each axis differs by only 0.0008, but the distance is about 0.00113, so a per-axis comparison
  // would wrongly pass.
  EXPECT_FALSE(v.IsEqual({0, 0, 0}, {0.0008f, 0.0008f, 0}, 0.001f));

  const auto& q = LerpFunctionFactory::GetLerpFunction<Quat>();
  const Quat turned = Quat::AngleAxis(90, Vec3::up);
  // A tolerance of 1e-5 on the dot product still allows about half a degree between the two
  // rotations.
  EXPECT_TRUE(q.IsEqual(q.Lerp(Quat::identity, turned, 1.5f), turned, 1e-5f));
  EXPECT_TRUE(q.IsEqual(q.Lerp(Quat::identity, turned, -1.0f), Quat::identity, 1e-5f));
  // Halfway, normalised interpolation meets the constant-speed result by symmetry, so 45 degrees
  // is expected; at other fractions between 0 and 1 the two differ slightly.
  EXPECT_NEAR(Quat::Angle(q.Lerp(Quat::identity, turned, 0.5f), Quat::AngleAxis(45, Vec3::up)), 0,
              0.1f);
}

TEST(LerpFunctionsTest, OppositeQuaternionsOfOneRotationAreNotEqual) {
  const Quat a = Quat::AngleAxis(30, Vec3::right);
  // Negating all four components leaves the rotation the same but makes the dot product with a
  // equal to -1.
  const Quat negated(-a.x, -a.y, -a.z, -a.w);
  EXPECT_TRUE(LerpFunctionQuaternion::instance.IsEqual(a, a, 0.001f));
  EXPECT_FALSE(LerpFunctionQuaternion::instance.IsEqual(a, negated, 0.001f));
}

TEST(LerpFunctionsTest, QuaternionVelocityIsTheAxisTimesDegreesOverTime) {
  const Quat from = Quat::identity;
  const Quat to = Quat::AngleAxis(30, Vec3::up);
  // The target goes first: to * inverse(from) is 30 degrees about up, and 30 / 0.5 = 60. Swapped
  // arguments would describe the turn back.
  const Vec3 velocity = LerpFunctionQuaternion::instance.GetVelocity(to, from, 0.5f);
  EXPECT_NEAR(velocity.x, 0, 1e-3f);
  EXPECT_NEAR(velocity.y, 60, 1e-2f);
  EXPECT_NEAR(velocity.z, 0, 1e-3f);
}

// Compares addresses, not behaviour, so a factory that returned a copy or a new object would fail.
TEST(LerpFunctionsTest, TheFactoryHandsOutTheSharedInstancesAndRefusesOtherTypes) {
  EXPECT_EQ(&LerpFunctionFactory::GetLerpFunction<float>(), &LerpFunctionFloat::instance);
  EXPECT_EQ(&LerpFunctionFactory::GetLerpFunction<Vec3>(), &LerpFunctionVector3::instance);
  EXPECT_EQ(&LerpFunctionFactory::GetLerpFunction<Quat>(), &LerpFunctionQuaternion::instance);
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // arguments. The instance's address is converted to the velocity interface, its second base,
  // before the comparison.
  EXPECT_EQ((&LerpFunctionFactory::GetLerpVelocityFunction<Quat, Vec3>()),
            &LerpFunctionQuaternion::instance);

  // Returns the text of the refusal, or "no error" when nothing was thrown, so a missing exception
  // shows up as a plain string mismatch.
  const auto message = [](auto ask) -> std::string {
    try {
      ask();
    } catch (const NotSupportedError& error) {
      return error.what();
    }
    return "no error";
  };
  // An unsupported type still compiles; the refusal comes when the call runs.
  const std::string vec2 = message([] { LerpFunctionFactory::GetLerpFunction<engine::Vec2>(); });
  EXPECT_EQ(vec2, "type " + engine::TypeNameOf<engine::Vec2>() + " not supported in Lerp module");
  // The comparison above takes the name from TypeNameOf on both sides and would hold for any name;
  // this checks that the name really mentions the type.
  EXPECT_NE(vec2.find("Vec2"), std::string::npos);
  const std::string integer = message([] { LerpFunctionFactory::GetLerpFunction<int>(); });
  EXPECT_EQ(integer, "type " + engine::TypeNameOf<int>() + " not supported in Lerp module");
  // Vec3 can be interpolated but has no velocity function, so this refusal comes from the other
  // factory method with its own message.
  EXPECT_EQ(message([] { LerpFunctionFactory::GetLerpVelocityFunction<Vec3, Vec3>(); }),
            "type " + engine::TypeNameOf<Vec3>() + " not supported in Lerp velocity module");
}

// parent must stay declared before child, because members are initialised in order and child is
// created under parent's transform.
class LerpClientsTest : public engine::testing::TestEngine {
 protected:
  engine::SceneObject& parent = engine::SceneObject::Create("Parent");
  engine::SceneObject& child = engine::SceneObject::Create("Child", parent.transform());
};

TEST_F(LerpClientsTest, TransformAdaptersReadAndWriteTheirOwnQuantity) {
  // An offset and a scale on the parent make world and local values differ, so an adapter that
  // used the wrong one would be caught.
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  engine::Transform& t = child.transform();

  LerpClientTransform world(t);
  world.SetLerpPosition({12, 0, 0});
  // (12 - 10) / 2 = 1: the parent's offset is taken off, then its scale divided out.
  EXPECT_EQ(t.localPosition(), Vec3(1, 0, 0));
  EXPECT_EQ(world.lerpPosition(), Vec3(12, 0, 0));

  LerpClientLocalTransform local(t);
  local.SetLerpPosition({3, 0, 0});
  // The way back: 10 + 3 * 2 = 16.
  EXPECT_EQ(t.position(), Vec3(16, 0, 0));
  EXPECT_EQ(local.lerpPosition(), Vec3(3, 0, 0));

  LerpClientScaleTransform scale(t);
  scale.SetLerpPosition({0.5f, 0.5f, 0.5f});
  EXPECT_EQ(t.localScale(), Vec3(0.5f, 0.5f, 0.5f));

  LerpClientTransformRotation rotation(t);
  rotation.SetLerpPosition(Quat::AngleAxis(90, Vec3::forward));
  EXPECT_TRUE(t.rotation() == Quat::AngleAxis(90, Vec3::forward));
  EXPECT_TRUE(rotation.lerpPosition() == Quat::AngleAxis(90, Vec3::forward));
}

TEST_F(LerpClientsTest, TheEulerProxyKeepsAnglesPastAFullTurnWhileTheEulerClientWrapsThem) {
  engine::Transform& t = child.transform();
  LerpClientEuler euler(t);
  LerpClientEulerProxy proxy(t);
  // Both adapters share one transform: the proxy returns the 370 it was given, while the Euler
  // client reads 370 - 360 = 10 from the transform.
  proxy.SetLerpPosition({0, 0, 370});
  EXPECT_FLOAT_EQ(proxy.lerpPosition().z, 370);
  EXPECT_NEAR(euler.lerpPosition().z, 10, 1e-3f);

  t.SetEulerAngles({0, 0, 45});  // the proxy reads only its own value until it syncs
  EXPECT_FLOAT_EQ(proxy.lerpPosition().z, 370);
  proxy.Sync();
  EXPECT_NEAR(proxy.lerpPosition().z, 45, 1e-3f);

  // -30 + 360 = 330.
  euler.SetLerpPosition({0, 0, -30});
  EXPECT_NEAR(euler.lerpPosition().z, 330, 1e-3f);
}

TEST_F(LerpClientsTest, BodyAdaptersMoveTheBodyAndARotationWriteStopsItsTurning) {
  engine::Body3D& body = child.AddComponent<engine::Body3D>();
  // Both velocities are set before any adapter writes, so the checks below can tell which writes
  // change them.
  body.SetVelocity({1, 2, 3});
  body.SetAngularVelocity({0, 90, 0});

  LerpClientRigidbody position(body);
  position.SetLerpPosition({4, 5, 6});
  EXPECT_EQ(body.position(), Vec3(4, 5, 6));

  LerpClientRotationRigidbody rotation(body);
  rotation.SetLerpPosition(Quat::AngleAxis(20, Vec3::up));
  // The 90 set above is gone: writing the rotation cleared it.
  EXPECT_EQ(body.angularVelocity(), Vec3::zero);
  EXPECT_TRUE(rotation.lerpPosition() == Quat::AngleAxis(20, Vec3::up));

  LerpClientVelocityRigidbody velocity(body);
  EXPECT_EQ(velocity.lerpPosition(), Vec3(4, 5, 6));
  // The linear velocity from the start is intact, so neither the position write nor the rotation
  // write touched it.
  EXPECT_EQ(velocity.lerpVelocity(), Vec3(1, 2, 3));
  velocity.SetLerpVelocity({7, 0, 0});
  EXPECT_EQ(body.velocity(), Vec3(7, 0, 0));

  LerpClientAgularVelocityRigidbody angular(body);
  angular.SetLerpVelocity({0, 0, 45});
  EXPECT_EQ(body.angularVelocity(), Vec3(0, 0, 45));
  // The rotation is still 20 degrees about up: setting the angular velocity does not turn the body
  // by itself, and no physics step has run since.
  EXPECT_TRUE(angular.lerpPosition() == Quat::AngleAxis(20, Vec3::up));
}

TEST_F(LerpClientsTest, AdaptersOfADestroyedObjectReportItGoneAndIgnoreWrites) {
  engine::Body3D& body = child.AddComponent<engine::Body3D>();
  // The adapters are made while the object exists and outlive it, as a joint's client can.
  LerpClientTransform transform(child.transform());
  LerpClientVelocityRigidbody velocity(body);
  EXPECT_TRUE(transform.isClientAlive());
  EXPECT_TRUE(velocity.isClientAlive());

  engine::DestroyNow(child);
  Step();
  EXPECT_FALSE(transform.isClientAlive());
  EXPECT_FALSE(velocity.isClientAlive());
  // These writes must neither crash nor be remembered: the reads below give zero, not (1, 1, 1).
  transform.SetLerpPosition({1, 1, 1});
  velocity.SetLerpVelocity({1, 1, 1});
  EXPECT_EQ(transform.lerpPosition(), Vec3::zero);
  EXPECT_EQ(velocity.lerpVelocity(), Vec3::zero);
}

}  // namespace
}  // namespace Zarn::Game::Movers::Core
