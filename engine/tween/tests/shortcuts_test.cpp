/*
 * Moves, turns and scales transforms with the shortcut tweens and checks where they are after a
 * known number of frames. A fixture step is 1/60 s, so 60 steps play one second and a frame count
 * converts directly into a share of the duration. Most tweens are given a linear ease, because
 * under the default ease the position would not follow that share. The curve and punch wave are
 * also tested on their own, without a running tween.
 */
#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/tween/path_tweens.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "tween_test_support.h"

namespace engine {
namespace {

using tween_test::TweenFixture;

class ShortcutsTest : public TweenFixture {
 protected:
  Transform& MakeTransform(Vec3 position = {}) {
    Transform& t = SceneObject::Create("Piece").transform();
    t.SetPosition(position);
    return t;
  }
};

// A tolerance of 0 demands exact equality, which tests use for the final value of a tween that
// must land without rounding error.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(ShortcutsTest, LinearPathRunsThroughTheCurrentPositionAtConstantSpeed) {
  Transform& t = MakeTransform();
  const std::array<Vec3, 2> waypoints{Vec3{1, 0, 0}, Vec3{1, 3, 0}};  // 1 unit, then 3
  TweenPath(t, waypoints, 1.0).SetEase(Ease::Linear);
  Step(15);
  ExpectNear(t.position(), {1, 0, 0});  // a quarter of the length 4
  Step(15);
  // Half of length 4 is 2: the first unit is spent reaching (1, 0, 0), the second climbs to y = 1.
  ExpectNear(t.position(), {1, 1, 0});
  Step(30);
  ExpectNear(t.position(), {1, 3, 0});
}

TEST_F(ShortcutsTest, CatmullRomPathPassesTheWaypointsAtEvenSpeed) {
  Transform& t = MakeTransform({5, 5, 5});
  const std::array<Vec3, 2> waypoints{Vec3{3, 2, 1}, Vec3{6, 0, 2}};
  TweenHandle path = TweenLocalPath(t, waypoints, 1.25, PathType::CatmullRom, PathMode::Full3D, 10)
                         .SetEase(Ease::Linear)
                         .SetDelay(0.25);
  // These 10 frames and the 5 below use up the 0.25 s delay, so the move in between must still
  // count as the start.
  Step(10);
  t.SetLocalPosition({0, 0, 0});  // moved before the delay ends: the path starts here
  Step(5);

  // Every point on the curve, against its distance to the middle waypoint: the curve touches it.
  std::vector<Vec3> samples;
  float closest = 1e9f;
  // The tween dies in the frame it ends, after writing its last position, so the final sample is
  // the end point. 1.25 s at 60 frames a second gives 75 samples.
  while (path.IsActive()) {
    Step();
    samples.push_back(t.localPosition());
    closest = std::min(closest, Vec3::Distance(t.localPosition(), waypoints[0]));
  }
  // Asserted rather than expected, since front() and back() below need a filled vector.
  ASSERT_EQ(samples.size(), 75u);
  ExpectNear(samples.front(), PathCurve(std::array<Vec3, 3>{Vec3{}, waypoints[0], waypoints[1]},
                                        PathType::CatmullRom)
                                  .PointAtDistanceFraction(1.0f / 75.0f));
  ExpectNear(samples.back(), waypoints[1]);
  // The two chords add up to about 7.5, so a frame covers about 0.1 and the nearest sample can
  // miss the waypoint by about half of that.
  EXPECT_LT(closest, 0.06f);
  float shortest = 1e9f, longest = 0.0f;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    const float step = Vec3::Distance(samples[i - 1], samples[i]);
    shortest = std::min(shortest, step);
    longest = std::max(longest, step);
  }
  EXPECT_LT(longest / shortest, 1.06f);  // 10 pieces per segment: within a few per cent
}

TEST_F(ShortcutsTest, PathCurveMeasuresCatmullRomByItsResolution) {
  const std::array<Vec3, 3> points{Vec3{0, 0, 0}, Vec3{1, 1, 0}, Vec3{2, 0, 0}};
  const PathCurve coarse(points, PathType::CatmullRom, 1);
  const PathCurve fine(points, PathType::CatmullRom, 10);
  // Each segment runs one across and one up or down, so its single chord is sqrt(2) long.
  EXPECT_NEAR(coarse.length(), 2.0f * std::sqrt(2.0f), 1e-5f);  // one straight piece per segment
  EXPECT_GT(fine.length(), coarse.length());
  ExpectNear(fine.PointAtDistanceFraction(0.5f), {1, 1, 0});  // symmetric: the middle point
  ExpectNear(fine.Evaluate(0, 1.0f), {1, 1, 0}, 1e-6f);
  // One point makes no segment, so the length must be zero rather than a read past the end.
  EXPECT_EQ(PathCurve(std::span<const Vec3>(points).first(1), PathType::Linear).length(), 0.0f);
}

// With vibrato 10 the wave is (1 - t) x sin(2 pi x 10 x t), and elasticity scales only the
// negative half: at t = 0.075 the sine is -1, giving -0.925, or -0.4625 at elasticity 0.5.
TEST_F(ShortcutsTest, PunchWaveFollowsItsFormula) {
  struct Case {
    double t;
    int vibrato;
    double elasticity;
    double expected;
  };
  const Case cases[] = {
      {0.0, 10, 1.0, 0.0},
      {1.0, 10, 1.0, 0.0},
      {0.025, 10, 1.0, 0.975},   // first crest: (1 - t) x sin(pi / 2)
      {0.075, 10, 1.0, -0.925},  // first trough
      {0.075, 10, 0.5, -0.4625},
      {0.075, 10, 0.0, 0.0},  // no elasticity: no overshoot past the start
      {0.5, 0, 0.0, 1.0},     // vibrato 0: one swing, at its height half way
      {0.25, 0, 0.0, std::sin(M_PI / 4.0)},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(PunchWave(c.t, c.vibrato, c.elasticity), c.expected, 1e-9)
        << c.t << " " << c.vibrato;
  }
}

TEST_F(ShortcutsTest, PunchScaleSwingsAndEndsExactlyWhereItStarted) {
  Transform& t = MakeTransform();
  t.SetLocalScale({2, 2, 2});
  TweenPunchScale(t, {-0.2f, -0.2f, -0.2f}, 0.25, 0, 0.0f);
  // t is 0.1167 / 0.25 = 0.467 and sin(pi x 0.467) is about 0.995, so the scale is near 2 - 0.2 x
  // 0.995 = 1.801.
  Step(7);  // 0.1167 s of 0.25: close to the swing's height
  EXPECT_LT(t.localScale().x, 1.82f);
  Step(8);
  ExpectNear(t.localScale(), {2, 2, 2}, 0.0f);
}

TEST_F(ShortcutsTest, JumpHopsAboveTheLineAndLands) {
  Transform& t = MakeTransform({0, 0, 0});
  // Two hops share the second, so each takes 30 frames and covers 2 units of x, with its top 15
  // frames in.
  TweenJump(t, {4, 0, 0}, 2.0f, 2, 1.0).SetEase(Ease::Linear);
  Step(15);
  ExpectNear(t.position(), {1, 2, 0});  // top of the first hop
  Step(15);
  ExpectNear(t.position(), {2, 0, 0});  // between the hops
  Step(30);
  ExpectNear(t.position(), {4, 0, 0}, 0.0f);
}

TEST_F(ShortcutsTest, RotationTurnsTheShortWayAndAxisMovesLeaveOtherAxes) {
  Transform& t = MakeTransform({0, 7, 0});
  t.SetLocalEulerAngles({0, 0, 350});
  // From 350 to 10 is 20 degrees through 360; half way the angle is 0, where the long way round
  // would give 180.
  TweenLocalRotate(t, {0, 0, 10}, 1.0).SetEase(Ease::Linear);
  TweenMoveX(t, 4.0f, 1.0).SetEase(Ease::Linear);
  TweenMoveY(t, 3.0f, 0.5).SetEase(Ease::Linear);
  Step(30);
  // Compared as an angle difference, because a result just below 360 is as right as one just above
  // 0.
  EXPECT_NEAR(Mathf::DeltaAngle(0.0f, t.localEulerAngles().z), 0.0f, 1e-3f);
  // The two moves run together on one transform: x is half way to 4 while y has already finished
  // its shorter trip from 7 to 3.
  ExpectNear(t.position(), {2, 3, 0});
  Step(30);
  EXPECT_NEAR(t.localEulerAngles().z, 10.0f, 1e-3f);
  ExpectNear(t.position(), {4, 3, 0});
}

}  // namespace
}  // namespace engine
