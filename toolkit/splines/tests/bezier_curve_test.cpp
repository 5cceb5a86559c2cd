#include "toolkit/splines/bezier_curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/quat.h"
#include "engine/testing/test_engine.h"
#include "spline_test_support.h"

namespace Zarn::Splines::Core {
namespace {

using engine::Vec2;
using engine::Vec3;
using Zarn::Splines::testing::IsFinite;
using Zarn::Splines::testing::Near;

constexpr float kThreshold = 0.0001f;
constexpr Vec3 kUp{0.0f, 0.0f, -1.0f};

// Straight from (0, 0, 0) to (4, 0, 0): both handles lie on their points.
BezierCurve Straight() { return {32, {0, 0, 0}, {0, 0, 0}, {4, 0, 0}, {4, 0, 0}}; }
// A symmetric arch over x = 2, from (0, 0, 0) to (4, 0, 0).
BezierCurve Arch(Vec2 uv1 = Vec2::zero, Vec2 uv2 = Vec2::zero) {
  return {32, {0, 0, 0}, {0, 2, 0}, {4, 2, 0}, {4, 0, 0}, uv1, uv2};
}

TEST(BezierCurveTest, StraightSegmentIsALine) {
  const BezierCurve line = Straight();
  ASSERT_TRUE(line.isStraight());
  EXPECT_TRUE(Near(line.Position(0.5f), {2, 0, 0}));
  for (const float u : {-1.0f, 0.0f, 0.3f, 1.0f, 2.0f}) {
    EXPECT_TRUE(Near(line.Tangent(u), {4, 0, 0})) << "u = " << u;
  }
  // A straight segment is projected over its whole length, whatever the range.
  EXPECT_EQ(line.Projection({10, 1, 0}, kThreshold), 1.0f);
  EXPECT_EQ(line.Projection({10, 1, 0}, 0.2f, 0.4f, kThreshold), 1.0f);
  EXPECT_EQ(line.Projection({-3, 0, 0}, 0.2f, 0.4f, kThreshold), 0.0f);
}

TEST(BezierCurveTest, PositionClampsAndFollowsDeCasteljau) {
  const BezierCurve arch = Arch();
  EXPECT_FALSE(arch.isStraight());
  EXPECT_TRUE(Near(arch.Position(-1), {0, 0, 0}));
  EXPECT_TRUE(Near(arch.Position(2), {4, 0, 0}));
  EXPECT_TRUE(Near(arch.Position(0.5f), {2, 1.5f, 0}));
  // The power basis describes the same curve.
  for (const float u : {0.0f, 0.2f, 0.5f, 0.9f, 1.0f}) {
    const Vec3 power = arch.P0() * (u * u * u) + arch.P1() * (u * u) + arch.P2() * u + arch.P3();
    EXPECT_TRUE(Near(power, arch.Position(u))) << "u = " << u;
    EXPECT_NEAR(arch.PolyY().a() * u * u * u + arch.PolyY().b() * u * u + arch.PolyY().c() * u +
                    arch.PolyY().d(),
                arch.Position(u).y, 1e-5f);
  }
}

TEST(BezierCurveTest, TangentFollowsWhichHandlesArePresent) {
  const Vec3 p1{0, 0, 0}, p2{1, 2, 0}, p3{3, 2, 0}, p4{4, 0, 0};
  const BezierCurve both{8, p1, p2, p3, p4};
  const BezierCurve noStart{8, p1, p1, p3, p4};
  const BezierCurve noEnd{8, p1, p2, p4, p4};
  EXPECT_TRUE(Near(both.Tangent(0), p2 - p1));
  EXPECT_TRUE(Near(both.Tangent(1), p4 - p3));
  EXPECT_TRUE(Near(both.Tangent(7), p4 - p3));  // clamped
  EXPECT_TRUE(Near(noStart.Tangent(0), p3 - p1));
  EXPECT_TRUE(Near(noStart.Tangent(1), p4 - p3));
  EXPECT_TRUE(Near(noEnd.Tangent(0), p2 - p1));
  EXPECT_TRUE(Near(noEnd.Tangent(1), p4 - p2));
}

TEST(BezierCurveTest, NormalAndLocalFrame) {
  const BezierCurve arch = Arch();
  // At the top of the arch the tangent runs along +x.
  EXPECT_TRUE(Near(arch.Normal(0.5f, kUp), {0, 1, 0}));
  EXPECT_TRUE(Near(arch.Normal(0.5f, {1, 0, 0}), Vec3::zero));  // up along the tangent
  // x along the normal, y along the up vector, z along the tangent.
  EXPECT_TRUE(Near(arch.TransformNormal({1, 2, 3}, 0.5f, kUp * 5.0f), {3, 1, -2}));
  EXPECT_TRUE(Near(arch.TransformPoint({1, 2, 3}, 0.5f, kUp), {5, 2.5f, -2}));
}

TEST(BezierCurveTest, TextureCoordinatesAndBox) {
  const BezierCurve arch = Arch({0, 0}, {1, 0});
  EXPECT_EQ(arch.TextureCoord(0.25f), Vec2(0.25f, 0));
  EXPECT_EQ(arch.TextureCoord(2), Vec2(1, 0));
  EXPECT_TRUE(Near(arch.bounds().center, {2, 1, 0}));
  EXPECT_TRUE(Near(arch.bounds().extents, {2, 1, 0}));
  EXPECT_TRUE(Near(arch.pointBase1(), {0, 0, 0}));
  EXPECT_TRUE(Near(arch.pointBase2(), {4, 0, 0}));
  EXPECT_EQ(arch.originDetail(), 32);
}

TEST(BezierCurveTest, SamplingAppendsToTheCallersList) {
  const BezierCurve arch = Arch();
  const Vec3 sentinel{9, 9, 9};
  std::vector<Vec3> points{sentinel};

  arch.GetPoints(points, 0.3f, 0.3f, 32);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0], sentinel);
  EXPECT_TRUE(Near(points[1], arch.Position(0.3f)));
  EXPECT_TRUE(Near(points[2], arch.Position(0.3f)));

  points.clear();
  arch.GetPoints(points, 0.0f, 1.0f, 32);
  EXPECT_EQ(points.size(), 33u);
  points.clear();
  arch.GetPoints(points, 0.0f, 0.5f, 32);  // trunc(16) + 1
  ASSERT_EQ(points.size(), 17u);
  EXPECT_TRUE(Near(points.back(), arch.Position(0.5f)));
  points.clear();
  arch.GetPoints(points, 0.0f, 0.01f, 32);  // trunc(0.32) is below 2: the two ends
  EXPECT_EQ(points.size(), 2u);

  points.clear();
  arch.GetPoints(points, 4);
  ASSERT_EQ(points.size(), 5u);
  EXPECT_TRUE(Near(points[2], arch.Position(0.5f)));

  std::vector<ZarnSplinePointInfo> infos;
  arch.GetPoints(infos, 4);
  ASSERT_EQ(infos.size(), 5u);
  EXPECT_TRUE(Near(infos[1].tangent, arch.Tangent(0.25f)));

  // Pushed along the normal by an offset growing from 0 to 1.
  points.clear();
  Straight().GetPoints(points, kUp, 0.0f, 1.0f, 4);
  ASSERT_EQ(points.size(), 5u);
  for (int i = 0; i <= 4; ++i) EXPECT_TRUE(Near(points[i], {i * 1.0f, i / 4.0f, 0}));

  std::vector<ZarnEdge> edges;
  arch.GetEdges(edges, 4);
  ASSERT_EQ(edges.size(), 4u);
  EXPECT_TRUE(Near(edges[0].p2, edges[1].p1));
  EXPECT_TRUE(Near(edges[3].p2, arch.Position(1)));
}

TEST(BezierCurveTest, CountsBelowOneAppendNothingButARangeKeepsItsEnds) {
  const BezierCurve arch = Arch();
  for (const int detail : {0, -1, -100}) {
    SCOPED_TRACE(detail);
    std::vector<Vec3> points;
    std::vector<ZarnSplinePointInfo> infos;
    std::vector<ZarnEdge> edges;
    arch.GetPoints(points, detail);
    arch.GetPoints(infos, detail);
    arch.GetPoints(points, kUp, 0.0f, 1.0f, detail);
    arch.GetEdges(edges, detail);
    EXPECT_TRUE(points.empty());
    EXPECT_TRUE(infos.empty());
    EXPECT_TRUE(edges.empty());
    arch.GetPoints(points, 0.2f, 0.8f, detail);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(Near(points[1], arch.Position(0.8f)));
  }
  // A range far outside the segment is sampled as a span of 64.
  std::vector<Vec3> points;
  arch.GetPoints(points, -1e30f, 1e30f, 4);
  EXPECT_EQ(points.size(), 64u * 4 + 1);
  EXPECT_TRUE(Near(points.back(), arch.Position(1)));
}

TEST(BezierCurveTest, ReverseRunsTheSameCurveBackwards) {
  const BezierCurve arch{16, {0, 0, 0}, {1, 3, 0}, {5, 1, 0}, {4, 0, 1}, {0, 0}, {1, 0}};
  const BezierCurve reversed = arch.Reverse();
  EXPECT_EQ(reversed.TextureCoord(0), Vec2(1, 0));
  EXPECT_EQ(reversed.TextureCoord(1), Vec2(0, 0));
  EXPECT_EQ(reversed.originDetail(), 16);
  EXPECT_TRUE(Near(reversed.bounds().center, arch.bounds().center));
  for (const float u : {0.0f, 0.1f, 0.5f, 0.75f, 1.0f}) {
    EXPECT_TRUE(Near(reversed.Position(u), arch.Position(1 - u))) << "u = " << u;
  }
}

TEST(BezierCurveTest, NearestPointSearch) {
  const BezierCurve arch = Arch();
  EXPECT_NEAR(arch.Projection({2, 5, 0}, kThreshold), 0.5f, 1e-4f);

  // The loop and the recursive search agree, with and without a range.
  const Vec3 queries[] = {{2, 5, 0}, {0.3f, 0.2f, 0}, {5, -1, 0}, {1, 1, 3}, {-2, 0, 0}};
  for (const Vec3 query : queries) {
    for (const auto& [minU, maxU] :
         {std::pair{0.0f, 1.0f}, std::pair{0.2f, 0.6f}, std::pair{-0.5f, 0.3f}}) {
      EXPECT_EQ(arch.ClosestSearchLoop(query, minU, maxU, kThreshold),
                arch.ClosestSearch(query, minU, maxU, kThreshold));
    }
  }
  // Held to the range, and not clamped below 0 (Position clamps it).
  const float u = arch.Projection({2, 5, 0}, 0.0f, 0.3f, kThreshold);
  EXPECT_NEAR(u, 0.3f, 1e-4f);
  const float below = arch.Projection({-2, -1, 0}, -0.5f, -0.1f, kThreshold);
  EXPECT_LT(below, 0.0f);
  EXPECT_TRUE(Near(arch.Position(below), arch.pointBase1()));

  // A threshold of zero or below still ends, near the same point (float distances are flat there).
  for (const float threshold : {0.0f, -1.0f}) {
    EXPECT_NEAR(arch.ClosestSearchLoop({2, 5, 0}, 0, 1, threshold), 0.5f, 1e-3f);
    EXPECT_NEAR(arch.ClosestSearch({2, 5, 0}, 0, 1, threshold), 0.5f, 1e-3f);
  }
}

TEST(BezierCurveTest, SegmentAtASinglePointGivesNoNaN) {
  const Vec3 p{1, 2, 3};
  const BezierCurve dot{8, p, p, p, p};
  EXPECT_EQ(dot.Projection({5, 5, 5}, kThreshold), 0.0f);
  EXPECT_TRUE(Near(dot.Position(0.5f), p));
  EXPECT_TRUE(Near(dot.Tangent(0.5f), Vec3::zero));
  EXPECT_TRUE(Near(dot.Normal(0.5f, kUp), Vec3::zero));
  std::vector<Vec3> points;
  dot.GetPoints(points, kUp, 1.0f, 1.0f, 4);
  for (const Vec3 point : points) EXPECT_TRUE(IsFinite(point));
  // A loop that leaves and returns to the same point: both ends of the last interval coincide.
  const BezierCurve loop{8, p, p + Vec3(1, 0, 0), p + Vec3(0, 1, 0), p};
  EXPECT_TRUE(std::isfinite(loop.Projection(p, kThreshold)));
}

std::vector<float> Sorted(std::vector<float> values) {
  std::sort(values.begin(), values.end());
  return values;
}

TEST(BezierCurveTest, AxisCrossings) {
  std::vector<float> result{42.0f};
  Arch().CrossX(10, result);
  EXPECT_TRUE(result.empty());  // outside the box, and cleared

  Straight().CrossX(1, result);
  ASSERT_EQ(result.size(), 1u);
  EXPECT_FLOAT_EQ(result[0], 0.25f);

  // A straight segment lying in the plane has no single crossing.
  const BezierCurve vertical{8, {1, 0, 0}, {1, 0, 0}, {1, 4, 0}, {1, 4, 0}};
  vertical.CrossX(1, result);
  EXPECT_TRUE(result.empty());

  // The arch is quadratic in y (no cubic coefficient): two crossings at height 1, either side of
  // the top.
  Arch().CrossY(1.0f, result);
  ASSERT_EQ(result.size(), 2u);
  for (const float u : result) EXPECT_NEAR(Arch().Position(u).y, 1.0f, 1e-5f);
  EXPECT_NEAR(result[0] + result[1], 1.0f, 1e-5f);

  // An S-curve crossing y = 0 at u = 0, 0.5 and 1.
  const BezierCurve s{8, {0, 0, 0}, {1, 3, 0}, {2, -3, 0}, {3, 0, 0}};
  s.CrossY(0, result);
  const std::vector<float> roots = Sorted(result);
  ASSERT_EQ(roots.size(), 3u);
  EXPECT_NEAR(roots[0], 0.0f, 1e-4f);
  EXPECT_NEAR(roots[1], 0.5f, 1e-4f);
  EXPECT_NEAR(roots[2], 1.0f, 1e-4f);

  // Evenly spaced x control points leave only a rounding residue as the cubic coefficient; the
  // crossing is still found where the curve is.
  const BezierCurve even{8, {0.1f, 0, 0}, {0.2f, 1, 0}, {0.3f, 1, 0.5f}, {0.4f, 0, 0}};
  even.CrossX(0.26f, result);
  int inside = 0;
  for (const float u : result) {
    if (u < 0 || u > 1) continue;
    ++inside;
    EXPECT_NEAR(even.Position(u).x, 0.26f, 1e-6f);
  }
  EXPECT_EQ(inside, 1);
  even.CrossZ(0.1f, result);
  EXPECT_FALSE(result.empty());
}

class BezierCurveTransformTest : public engine::testing::TestEngine {};

TEST_F(BezierCurveTransformTest, TransformAndInverseTransform) {
  engine::Transform& transform = engine::SceneObject::Create("Spline").transform();
  transform.SetPosition({1, 2, 0});
  transform.SetRotation(engine::Quat::Euler(0, 0, 90));
  transform.SetLocalScale({2, 2, 2});

  const BezierCurve arch = Arch({0, 0}, {1, 1});
  const BezierCurve world = arch.Transform(transform);
  EXPECT_TRUE(Near(world.pointBase1(), {1, 2, 0}));
  EXPECT_TRUE(Near(world.pointBase2(), {1, 10, 0}));
  EXPECT_EQ(world.TextureCoord(1), Vec2(1, 1));
  EXPECT_EQ(world.originDetail(), 32);
  for (const float u : {0.0f, 0.3f, 0.5f, 1.0f}) {
    EXPECT_TRUE(Near(world.Position(u), transform.TransformPoint(arch.Position(u)), 1e-4f));
  }
  const BezierCurve back = world.InverseTransform(transform);
  for (const float u : {0.0f, 0.3f, 0.5f, 1.0f}) {
    EXPECT_TRUE(Near(back.Position(u), arch.Position(u), 1e-4f));
  }
}

}  // namespace
}  // namespace Zarn::Splines::Core
