/*
 * Pins down the arithmetic of the float vector types: equality, length, products, interpolation,
 * angles and conversions. Each case builds its own values, so the cases can run in any order.
 * Comparing two vectors goes through their tolerant equality, while EXPECT_EQ on two floats is
 * exact, so the choice of check decides how strict a line is.
 */
#include <gtest/gtest.h>

#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/math/vec4.h"
#include "engine/testing/math_printers.h"

namespace engine {
namespace {

TEST(VectorEquality, IsApproximateWithinOneHundredThousandth) {
  // The difference of 5e-6 is under the 1e-5 limit; the 2e-5 on the next line is over it.
  EXPECT_EQ(Vec3(1, 2, 3), Vec3(1.000005f, 2, 3));
  EXPECT_NE(Vec3(1, 2, 3), Vec3(1.00002f, 2, 3));
  EXPECT_EQ(Vec2(0, 0), Vec2(7e-6f, 7e-6f));  // distance ~9.9e-6
  EXPECT_NE(Vec2(0, 0), Vec2(8e-6f, 8e-6f));  // distance ~1.13e-5
  EXPECT_EQ(Vec4(1, 1, 1, 1), Vec4(1, 1, 1, 1.000009f));
}

TEST(VectorLength, NormalisingATinyVectorGivesZero) {
  EXPECT_EQ(Vec3(3, 0, 4).magnitude(), 5.0f);
  EXPECT_EQ(Vec3(3, 0, 4).normalized(), Vec3(0.6f, 0, 0.8f));
  // Checks the squared length as an exact float, because a tolerant vector comparison would also
  // accept a tiny result that is not zero.
  EXPECT_EQ(Vec3(1e-6f, 0, 0).normalized().sqrMagnitude(), 0.0f);
  EXPECT_EQ(Vec2(0, -2).normalized(), Vec2::down);
  EXPECT_EQ(Vec3::ClampMagnitude(Vec3(0, 10, 0), 2), Vec3(0, 2, 0));
  EXPECT_EQ(Vec3::ClampMagnitude(Vec3(0, 1, 0), 2), Vec3(0, 1, 0));
}

TEST(VectorProducts, CrossIsLeftHandedLikeTheAxes) {
  EXPECT_EQ(Vec3::Cross(Vec3::right, Vec3::up), Vec3::forward);
  EXPECT_EQ(Vec3::Cross(Vec3::up, Vec3::right), Vec3::back);
  EXPECT_EQ(Vec3::Dot(Vec3(1, 2, 3), Vec3(4, -5, 6)), 12.0f);
  EXPECT_EQ(Vec3::Scale(Vec3(1, 2, 3), Vec3(2, 3, 4)), Vec3(2, 6, 12));
  // The dot product is 6 and the target's squared length 4, so the result is 1.5 times (2, 0, 0).
  EXPECT_EQ(Vec3::Project(Vec3(3, 4, 0), Vec3(2, 0, 0)), Vec3(3, 0, 0));
  EXPECT_EQ(Vec3::ProjectOnPlane(Vec3(3, 4, 0), Vec3::up), Vec3(3, 0, 0));
  // A zero target has squared length 0, so the division needs a guard; the expected result is
  // zero, not NaN.
  EXPECT_EQ(Vec3::Project(Vec3(3, 4, 0), Vec3::zero), Vec3::zero);
}

TEST(VectorInterpolation, LerpClampsTAndLerpUnclampedExtrapolates) {
  const Vec3 a(0, 0, 0), b(10, 20, -10);
  EXPECT_EQ(Vec3::Lerp(a, b, 1.5f), b);
  EXPECT_EQ(Vec3::Lerp(a, b, -1.0f), a);
  EXPECT_EQ(Vec3::Lerp(a, b, 0.5f), Vec3(5, 10, -5));
  EXPECT_EQ(Vec3::LerpUnclamped(a, b, 1.5f), Vec3(15, 30, -15));
  EXPECT_EQ(Vec2::Lerp(Vec2(1, 1), Vec2(3, 3), 2.0f), Vec2(3, 3));
  EXPECT_EQ(Vec4::Lerp(Vec4::zero, Vec4::one, -3.0f), Vec4::zero);
}

TEST(VectorInterpolation, MoveTowardsLandsExactlyOnTheTarget) {
  EXPECT_EQ(Vec3::MoveTowards(Vec3::zero, Vec3(10, 0, 0), 3), Vec3(3, 0, 0));
  const Vec3 target(1, 2, 2);
  const Vec3 landed = Vec3::MoveTowards(Vec3::zero, target, 3.0f);  // distance exactly 3
  // Compares component by component, since vector equality would also pass for a near miss.
  EXPECT_TRUE(landed.x == target.x && landed.y == target.y && landed.z == target.z);
  // Start and target coincide, so there is no direction to normalise and the point must stay put.
  EXPECT_EQ(Vec2::MoveTowards(Vec2(5, 5), Vec2(5, 5), 0), Vec2(5, 5));
}

TEST(VectorAngles, UnsignedAndSigned) {
  EXPECT_FLOAT_EQ(Vec3::Angle(Vec3::right, Vec3::up), 90.0f);
  EXPECT_FLOAT_EQ(Vec3::Angle(Vec3::right, Vec3::left), 180.0f);
  EXPECT_EQ(Vec3::Angle(Vec3::zero, Vec3::up), 0.0f);
  EXPECT_FLOAT_EQ(Vec2::SignedAngle(Vec2::right, Vec2::up), 90.0f);
  EXPECT_FLOAT_EQ(Vec2::SignedAngle(Vec2::up, Vec2::right), -90.0f);
  // Forward crossed with right gives up, the axis passed in, so the turn counts as positive.
  EXPECT_FLOAT_EQ(Vec3::SignedAngle(Vec3::forward, Vec3::right, Vec3::up), 90.0f);
}

TEST(VectorConversions, AreExplicitAndKeepOrDropComponents) {
  EXPECT_EQ(Vec3(Vec2(1, 2)), Vec3(1, 2, 0));
  EXPECT_EQ(Vec3(Vec2(1, 2), 5), Vec3(1, 2, 5));
  EXPECT_EQ(Vec3(1, 2, 3).xy(), Vec2(1, 2));
  EXPECT_EQ(Vec4(Vec3(1, 2, 3), 1).xyz(), Vec3(1, 2, 3));
  Vec3 v(1, 2, 3);
  v[2] = 9;
  EXPECT_EQ(v.z, 9.0f);
  EXPECT_THROW(static_cast<void>(v[3]), std::out_of_range);
}

}  // namespace
}  // namespace engine
