/*
 * Fixes the conventions of the quaternion type: which way a positive angle turns, the order in
 * which Euler angles apply, how angles are read back, and when two quaternions count as equal.
 * Where q and -q, or two different Euler triples, may describe the same rotation, the tests
 * compare the angle between rotations or the effect on a known vector. Euler components are
 * compared modulo 360, so a value just below 360 counts as close to 0.
 */
#include "engine/math/quat.h"

#include <gtest/gtest.h>

#include "engine/testing/math_printers.h"

namespace engine {
namespace {

// Angle between two rotations in degrees; 0 for q and -q.
float RotationDifference(Quat a, Quat b) { return Quat::Angle(a, b); }

// Difference of two angles in degrees, modulo 360.
float AngleDifference(float a, float b) { return std::fabs(Mathf::DeltaAngle(a, b)); }

TEST(QuatRotation, TurnsTheAxesTheLeftHandedWay) {
  struct Case {
    Quat rotation;
    Vec3 input;
    Vec3 expected;
  };
  // Axes are +x right, +y up and +z forward. For 90 degrees about up, q is (0, 0.707, 0, 0.707);
  // rotating forward adds 2 * (0.5, 0, -0.5) to (0, 0, 1) and gives right. The half turn about (1,
  // 1, 0) swaps x and y, and shows that the axis need not have unit length.
  const Case cases[] = {
      {Quat::AngleAxis(90, Vec3::up), Vec3::forward, Vec3::right},
      {Quat::AngleAxis(90, Vec3::right), Vec3::up, Vec3::forward},
      {Quat::AngleAxis(90, Vec3::forward), Vec3::right, Vec3::up},
      {Quat::AngleAxis(-90, Vec3::up), Vec3::forward, Vec3::left},
      {Quat::AngleAxis(180, Vec3(1, 1, 0)), Vec3::right, Vec3::up},
      {Quat::AngleAxis(45, Vec3::zero), Vec3(1, 2, 3), Vec3(1, 2, 3)},  // zero axis: identity
      {Quat::identity, Vec3(1, 2, 3), Vec3(1, 2, 3)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.rotation * c.input, c.expected);
  }
}

TEST(QuatEuler, AppliesZThenXThenYAboutTheWorldAxes) {
  // The order matters: with y before z, Euler(0, 90, 90) would take right to back.
  EXPECT_EQ(Quat::Euler(0, 90, 90) * Vec3::right, Vec3::up);
  // The z turn takes right to up, then the x turn takes up to forward.
  EXPECT_EQ(Quat::Euler(90, 0, 90) * Vec3::right, Vec3::forward);
  EXPECT_EQ(Quat::Euler(90, 90, 0) * Vec3::up, Vec3::right);

  // The rightmost factor acts first, so the z, x, y order is written as y * x * z.
  const Quat composed = Quat::AngleAxis(40, Vec3::up) * Quat::AngleAxis(25, Vec3::right) *
                        Quat::AngleAxis(70, Vec3::forward);
  EXPECT_LT(RotationDifference(Quat::Euler(25, 40, 70), composed), 1e-3f);
  EXPECT_LT(RotationDifference(Quat::Euler(Vec3(25, 40, 70)), composed), 1e-3f);
}

TEST(QuatEuler, ReadsBackTheAnglesWrappedIntoZeroTo360) {
  struct Case {
    Vec3 input;
    Vec3 expected;
  };
  // The pitches stay within 90 degrees of level once wrapped; a steeper pitch would come back as a
  // different triple. 89 is close to gimbal lock but still takes the general branch, since its
  // sine, 0.99985, is below the 0.9999995 threshold.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},           {{10, 20, 30}, {10, 20, 30}},
      {{80, 200, 350}, {80, 200, 350}}, {{370, 0, 0}, {10, 0, 0}},
      {{-10, 0, 0}, {350, 0, 0}},       {{0, -90, 0}, {0, 270, 0}},
      {{0, 0, 720.5f}, {0, 0, 0.5f}},   {{-45, -45, -45}, {315, 315, 315}},
      {{89, 10, 20}, {89, 10, 20}},
  };
  for (const Case& c : cases) {
    const Vec3 angles = Quat::Euler(c.input).eulerAngles();
    EXPECT_LT(AngleDifference(angles.x, c.expected.x), 1e-3f) << "x of " << c.input.x;
    EXPECT_LT(AngleDifference(angles.y, c.expected.y), 1e-3f) << "y of " << c.input.y;
    EXPECT_LT(AngleDifference(angles.z, c.expected.z), 1e-3f) << "z of " << c.input.z;
    // A separate range check is needed because AngleDifference cannot tell 360 from 0.
    for (float a : {angles.x, angles.y, angles.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
  }
}

TEST(QuatEuler, AnglesOutsideTheCanonicalRangeGiveAnEquivalentRotation) {
  // Pitch past 90 is read back as a pitch below 90 with yaw and roll turned by 180.
  for (const Vec3 input :
       {Vec3(100, 0, 0), Vec3(135, 30, 60), Vec3(250, 10, 10), Vec3(-100, 45, 45)}) {
    const Quat q = Quat::Euler(input);
    const Vec3 angles = q.eulerAngles();
    // The pitch comes from an arcsine, so it lies in -90..90 before wrapping and in 0..90 or
    // 270..360 after it. An input of 250 has the same sine as -70 and reads back as 290.
    EXPECT_TRUE(angles.x <= 90.0f || angles.x >= 270.0f) << angles.x;
    EXPECT_LT(RotationDifference(Quat::Euler(angles), q), 1e-2f);
  }
  // Sine is the same for 100 and 80, so this pitch reads back as 80 with y and z both at 180.
  EXPECT_LT(AngleDifference(Quat::Euler(100, 0, 0).eulerAngles().y, 180.0f), 1e-3f);
}

TEST(QuatEuler, GimbalLockPutsTheSharedTurnIntoY) {
  // At a pitch of 90 degrees y and z turn about the same axis: only y - z matters.
  const Quat locked = Quat::Euler(90, 30, 20);
  const Vec3 angles = locked.eulerAngles();
  EXPECT_LT(AngleDifference(angles.x, 90), 1e-2f);
  // The shared turn is y - z = 30 - 20 = 10, all of it reported in y while z is set to 0.
  EXPECT_LT(AngleDifference(angles.y, 10), 1e-2f);
  EXPECT_LT(AngleDifference(angles.z, 0), 1e-2f);
  EXPECT_LT(RotationDifference(Quat::Euler(angles), locked), 1e-2f);

  // Looking the other way the shared turn is y + z instead; with z at 0 that is just 50.
  const Vec3 down = Quat::Euler(270, 50, 0).eulerAngles();
  EXPECT_LT(AngleDifference(down.x, 270), 1e-2f);
  EXPECT_LT(AngleDifference(down.y, 50), 1e-2f);
}

TEST(QuatLookRotation, PointsForwardAlongTheDirection) {
  EXPECT_EQ(Quat::LookRotation(Vec3::right) * Vec3::forward, Vec3::right);
  EXPECT_EQ(Quat::LookRotation(Vec3::right) * Vec3::up, Vec3::up);
  EXPECT_EQ(Quat::LookRotation(Vec3::forward), Quat::identity);
  // The forward length of 5 does not matter. With right as the upwards hint, the basis gets right
  // x forward = -y as its x axis and forward x -y = right as its up.
  EXPECT_EQ(Quat::LookRotation(Vec3(0, 0, 5), Vec3::right) * Vec3::up, Vec3::right);
  EXPECT_EQ(Quat::LookRotation(Vec3::zero), Quat::identity);
  // Looking straight up: up cannot stay up, the shortest turn from +z is used.
  EXPECT_EQ(Quat::LookRotation(Vec3::up) * Vec3::forward, Vec3::up);
  const Vec3 direction = Vec3(1, 2, -3).normalized();
  // A slanted direction gives a basis that is not aligned with the axes, so the whole
  // matrix-to-quaternion path is used.
  EXPECT_EQ(Quat::LookRotation(direction) * Vec3::forward, direction);
}

TEST(QuatFromTo, HandlesParallelAndOppositeDirections) {
  EXPECT_EQ(Quat::FromToRotation(Vec3::right, Vec3::up) * Vec3::right, Vec3::up);
  // Opposite vectors have no unique turn axis. The first candidate, right x right, is zero here,
  // so this case reaches the fallback axis built from up.
  EXPECT_EQ(Quat::FromToRotation(Vec3::right, Vec3::left) * Vec3::right, Vec3::left);
  EXPECT_EQ(Quat::FromToRotation(Vec3::up, Vec3(0, 3, 0)), Quat::identity);
  // A zero vector has no direction, so the answer is no rotation rather than a division by zero.
  EXPECT_EQ(Quat::FromToRotation(Vec3::zero, Vec3::up), Quat::identity);
}

TEST(QuatAlgebra, InverseUndoesAndProductComposes) {
  const Quat q = Quat::Euler(30, 45, 60);
  EXPECT_EQ(q * Quat::Inverse(q), Quat::identity);
  EXPECT_EQ(Quat::Inverse(q) * (q * Vec3(1, 2, 3)), Vec3(1, 2, 3));
  const Quat a = Quat::AngleAxis(90, Vec3::up);
  const Quat b = Quat::AngleAxis(90, Vec3::right);
  // b takes up to forward and a takes forward to right, so both sides give right.
  EXPECT_EQ((a * b) * Vec3::up, a * (b * Vec3::up));  // b first, then a
  EXPECT_EQ(Quat(0, 0, 0, 2).normalized(), Quat::identity);
  // A zero quaternion cannot be scaled to unit length and becomes the identity.
  EXPECT_EQ(Quat(0, 0, 0, 0).normalized(), Quat::identity);
}

TEST(QuatAlgebra, EqualityUsesTheSignedDot) {
  const Quat q = Quat::AngleAxis(40, Vec3::up);
  const Quat negated(-q.x, -q.y, -q.z, -q.w);
  EXPECT_NE(q, negated);                     // same rotation, opposite sign
  // Angle takes the absolute value of the dot product, which removes the sign that equality keeps.
  EXPECT_EQ(Quat::Angle(q, negated), 0.0f);  // but no angle between them
  // The dot product is cos 45, because a quaternion holds half the rotation angle; Angle doubles
  // it back to 90.
  EXPECT_FLOAT_EQ(Quat::Angle(Quat::identity, Quat::AngleAxis(90, Vec3::up)), 90.0f);
}

TEST(QuatAlgebra, ToAngleAxisInvertsAngleAxis) {
  float angle = 0;
  Vec3 axis;
  Quat::AngleAxis(30, Vec3(0, 2, 2)).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 30.0f, 1e-3f);
  EXPECT_EQ(axis, Vec3(0, 1, 1).normalized());
  // With no rotation the vector part is zero and no axis can be recovered, so right is reported.
  // The variables still hold the 30 degree result, so this also shows that both outputs are
  // overwritten.
  Quat::identity.ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.0f);
  EXPECT_EQ(axis, Vec3::right);
}

TEST(QuatInterpolation, SlerpAndLerpTakeTheShorterArcAndClamp) {
  const Quat quarter = Quat::AngleAxis(90, Vec3::up);
  const Quat eighth = Quat::AngleAxis(45, Vec3::up);
  EXPECT_EQ(Quat::Slerp(Quat::identity, quarter, 0.5f), eighth);
  EXPECT_EQ(Quat::Slerp(Quat::identity, quarter, 2.0f), quarter);
  EXPECT_EQ(Quat::Slerp(Quat::identity, quarter, -1.0f), Quat::identity);
  // Extrapolates past the end: the weights are sin(-45) / sin(45) = -1 and sin(90) / sin(45) =
  // 1.414, which cancels w and leaves half a turn about up.
  EXPECT_LT(RotationDifference(Quat::SlerpUnclamped(Quat::identity, quarter, 2.0f),
                               Quat::AngleAxis(180, Vec3::up)),
            1e-3f);
  EXPECT_EQ(Quat::Lerp(Quat::identity, quarter, 0.5f), eighth);  // symmetric, so nlerp agrees

  // Same rotation as quarter, but its dot product with the identity is negative. Without the sign
  // flip in the interpolation, the midpoint would lie on the long arc, at -135 degrees instead of
  // 45.
  const Quat negatedQuarter(-quarter.x, -quarter.y, -quarter.z, -quarter.w);
  EXPECT_LT(RotationDifference(Quat::Slerp(Quat::identity, negatedQuarter, 0.5f), eighth), 1e-3f);
  EXPECT_LT(RotationDifference(Quat::Lerp(Quat::identity, negatedQuarter, 0.5f), eighth), 1e-3f);
}

}  // namespace
}  // namespace engine
