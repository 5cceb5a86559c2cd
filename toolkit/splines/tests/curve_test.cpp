/*
 * Checks the free-standing curve functions against hand-worked values and against BezierCurve,
 * which serves as the reference for cubics. Conic and cubic functions hold their parameter to
 * 0..1, while the cardinal spline carries on beyond it.
 */
#include "toolkit/splines/curve.h"

#include <gtest/gtest.h>

#include "spline_test_support.h"
#include "toolkit/splines/bezier_curve.h"

namespace Zarn::Splines::Core {
namespace {

using engine::Vec2;
using engine::Vec3;
using Zarn::Splines::testing::Near;

TEST(CurveTest, QuadraticCurvesClampTheirParameter) {
  EXPECT_FLOAT_EQ(Curve::Conic(0.0f, 1.0f, 0.0f, 0.5f), 0.5f);
  // The parameter 2 is held to 1, which gives the end value 3.
  EXPECT_FLOAT_EQ(Curve::Conic(0.0f, 1.0f, 3.0f, 2.0f), 3.0f);
  EXPECT_EQ(Curve::Conic(Vec2(0, 0), Vec2(1, 2), Vec2(4, 0), 2.0f), Vec2(4, 0));
  EXPECT_TRUE(
      Near(Curve::Conic(Vec3(0, 0, 0), Vec3(1, 2, 0), Vec3(4, 0, 2), 0.5f), {1.5f, 1, 0.5f}));
  // The tangent at the start is p1 − p0, without the factor 2 of the true derivative, so only its
  // direction and relative length should be relied on.
  EXPECT_TRUE(Near(Curve::ConicTangent({0, 0, 0}, {1, 2, 0}, {4, 0, 2}, 0), {1, 2, 0}));
  EXPECT_TRUE(Near(Curve::ConicTangent({0, 0, 0}, {1, 2, 0}, {4, 0, 2}, -1), {1, 2, 0}));
}

TEST(CurveTest, CubicCurvesMatchTheBezierSegment) {
  // At 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, so x = 3/8 + 1/8 = 0.5 and y = 3/8 + 3/8 = 0.75.
  EXPECT_EQ(Curve::Cubic(Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0), 0.5f), Vec2(0.5f, 0.75f));
  const Vec3 p0{0, 0, 0}, p1{1, 3, 0}, p2{3, -1, 2}, p3{4, 0, 0};
  const BezierCurve segment{8, p0, p1, p2, p3};
  // The values −0.5 and 1.5 show that both sides clamp alike, for positions as well as tangents.
  for (const float u : {-0.5f, 0.0f, 0.3f, 0.8f, 1.0f, 1.5f}) {
    EXPECT_TRUE(Near(Curve::Cubic(p0, p1, p2, p3, u), segment.Position(u))) << u;
    EXPECT_TRUE(Near(Curve::CubicTangent(p0, p1, p2, p3, u), segment.Tangent(u))) << u;
    EXPECT_TRUE(Near(ZarnCurve::Cubic(p0, p1, p2, p3, u), segment.Position(u))) << u;
  }
  EXPECT_EQ(ZarnCurve::Cubic(Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0), 0.5f),
            Vec2(0.5f, 0.75f));
  EXPECT_FLOAT_EQ(ZarnCurve::Conic(0.0f, 1.0f, 0.0f, 0.5f), 0.5f);
  EXPECT_EQ(ZarnCurve::Conic(Vec2(0, 0), Vec2(1, 2), Vec2(4, 0), 1.0f), Vec2(4, 0));
  EXPECT_TRUE(
      Near(ZarnCurve::Conic(Vec3(0, 0, 0), Vec3(1, 2, 0), Vec3(4, 0, 2), 0.5f), {1.5f, 1, 0.5f}));
}

TEST(CurveTest, CardinalSplineRunsFromTheSecondToTheThirdPoint) {
  const Vec3 p1{-1, 0, 0}, p2{0, 0, 0}, p3{1, 1, 0}, p4{2, 1, 5};
  // The weight w shapes the curve between the points but must not move its ends, so each value has
  // to give p2 at 0 and p3 at 1.
  for (const float w : {0.0f, 0.25f, 0.5f, 1.0f}) {
    EXPECT_TRUE(Near(Curve::Spline(p1, p2, p3, p4, 0, w), p2)) << w;
    EXPECT_TRUE(Near(Curve::Spline(p1, p2, p3, p4, 1, w), p3)) << w;
    EXPECT_FLOAT_EQ(Curve::Spline(3.0f, 5.0f, 7.0f, 2.0f, 1.0f, w), 7.0f);
  }
  // Catmull-Rom through evenly spaced values is the straight line, even past the segment.
  EXPECT_FLOAT_EQ(Curve::Spline(0.0f, 1.0f, 2.0f, 3.0f, 0.5f, 0.5f), 1.5f);
  // Nothing is clamped here: starting at 1 and rising by 1 per unit, the parameter 2 gives 3.
  EXPECT_FLOAT_EQ(Curve::Spline(0.0f, 1.0f, 2.0f, 3.0f, 2.0f, 0.5f), 3.0f);
}

}  // namespace
}  // namespace Zarn::Splines::Core
