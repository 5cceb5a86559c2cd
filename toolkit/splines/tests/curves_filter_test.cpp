/*
 * Checks how the filter gathers curves from splines or from a plain list, and how it answers
 * nearest-point, distance, bounds and edge queries over them. Most cases use straight lines, so
 * expected distances can be worked out by hand. The fixture supplies the engine that scene objects
 * need and the log that one test reads.
 */
#include "toolkit/splines/bezier_curves_filter.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/testing/test_engine.h"
#include "spline_test_support.h"
#include "toolkit/splines/zarn_spline.h"

namespace Zarn::Splines {
namespace {

using Core::BezierCurve;
using Core::ZarnSplinePointType;
using engine::Vec3;
using Zarn::Splines::testing::Near;
using Zarn::Splines::testing::Point;

// Each handle lies on its own end point, which makes the segment straight and its tangent the full
// vector from start to end.
BezierCurve Line(Vec3 from, Vec3 to, int detail = 4) { return {detail, from, from, to, to}; }

class BezierCurvesFilterTest : public engine::testing::TestEngine {
 protected:
  // Builds a spline on its own scene object, so that the object's position can show whether points
  // were taken to world space.
  engine::Ref<ZarnSpline> Spline(std::vector<Vec3> positions, Vec3 objectPosition = Vec3::zero) {
    engine::SceneObject& object = engine::SceneObject::Create("Spline");
    object.transform().SetPosition(objectPosition);
    ZarnSpline& spline = object.AddComponent<ZarnSpline>();
    // A new spline already holds two default points, which would add curves of their own.
    spline.points.clear();
    for (const Vec3 position : positions) {
      spline.points.push_back(Point(position, ZarnSplinePointType::Line));
    }
    return spline;
  }
};

// With no curves, the projection reports failure through its return value, and the bounds are the
// default box.
TEST_F(BezierCurvesFilterTest, EmptyFilterAnswersSafely) {
  BezierCurvesFilter filter{std::span<const engine::Ref<ZarnSpline>>()};
  BezierCurvesProjection projection;
  EXPECT_FALSE(filter.Projection({1, 2, 3}, projection));
  EXPECT_EQ(filter.GetBounds(), engine::Bounds());
  filter.Filter({0, 0, 0}, 100);
  EXPECT_TRUE(filter.filtered.empty());
}

// Reversal turns each curve round but leaves it in its place in the list. The backward spline has
// a to b and then b to c; after reversal, index 1 runs from b to a and index 2 from c to b. The
// forward spline sits at y = 5, so its curve must appear there.
TEST_F(BezierCurvesFilterTest, SplinesAreGatheredInWorldSpaceAndReversedInPlace) {
  const Vec3 a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0};
  engine::Ref<ZarnSpline> forward = Spline({a, b}, {0, 5, 0});
  engine::Ref<ZarnSpline> backward = Spline({a, b, c});
  backward->reverse = true;
  const std::vector<engine::Ref<ZarnSpline>> splines{forward, nullptr, backward};

  const BezierCurvesFilter filter(splines);  // the missing entry is skipped
  ASSERT_EQ(filter.curves.size(), 3u);
  EXPECT_TRUE(Near(filter.curves[0].pointBase1(), {0, 5, 0}));
  EXPECT_TRUE(Near(filter.curves[0].pointBase2(), {1, 5, 0}));
  EXPECT_TRUE(Near(filter.curves[1].pointBase1(), b));
  EXPECT_TRUE(Near(filter.curves[1].pointBase2(), a));
  EXPECT_TRUE(Near(filter.curves[2].pointBase1(), c));
  EXPECT_TRUE(Near(filter.curves[2].pointBase2(), b));
  // Skipping the empty entry is not silent: it must also leave an error in the log.
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "missing spline"));
}

TEST_F(BezierCurvesFilterTest, ProjectionReportsTheFirstOfEquallyNearCurves) {
  const BezierCurve curves[] = {Line({0, 1, 0}, {4, 1, 0}), Line({0, -1, 0}, {4, -1, 0}),
                                Line({0, 0.5f, 0}, {1, 0.5f, 0})};
  BezierCurvesFilter filter(std::span<const BezierCurve>(curves, 2));
  BezierCurvesProjection projection;
  // Both lines are exactly 1 away, so the lower index has to win; the nearest point is x = 2 on a
  // line of length 4, hence u = 0.5.
  ASSERT_TRUE(filter.Projection({2, 0, 0}, projection));
  EXPECT_EQ(projection.index, 0);
  EXPECT_FLOAT_EQ(projection.distance, 1.0f);
  EXPECT_FLOAT_EQ(projection.u, 0.5f);
  // Tangent and Normal take no curve or parameter, so they depend on what the successful
  // projection stored.
  EXPECT_TRUE(Near(projection.Tangent(), {4, 0, 0}));
  EXPECT_TRUE(Near(projection.Normal({0, 0, -1}), {0, 1, 0}));

  filter = BezierCurvesFilter(curves);
  // The added third curve is only 0.5 away, against 1 for the other two, so a later curve wins
  // when it is strictly nearer.
  ASSERT_TRUE(filter.Projection({0.5f, 0, 0}, projection));
  EXPECT_EQ(projection.index, 2);
}

TEST_F(BezierCurvesFilterTest, FilterReportsEveryCurveCloserThanTheDistance) {
  const BezierCurve curves[] = {Line({0, 0, 0}, {4, 0, 0}), Line({0, 3, 0}, {4, 3, 0}),
                                Line({10, 0, 0}, {12, 0, 0})};
  BezierCurvesFilter filter(curves);

  // 0.8 from the first curve, which is flat: outside its box grown by half the distance, yet
  // closer than the distance, so it is reported.
  filter.Filter({2, 0.8f, 0}, 1.0f);
  ASSERT_EQ(filter.filtered.size(), 1u);
  EXPECT_EQ(filter.filtered[0].index, 0);
  EXPECT_NEAR(filter.filtered[0].distance, 0.8f, 1e-5f);
  EXPECT_TRUE(Near(filter.filtered[0].projection, {2, 0, 0}));

  // Both long lines are 1.5 away and within 2, while the short one, starting at x = 10, is too far
  // off.
  filter.Filter({2, 1.5f, 0}, 2.0f);
  EXPECT_EQ(filter.filtered.size(), 2u);
  filter.Filter({2, 1.5f, 0}, 1.5f);  // exactly at the distance: not closer
  EXPECT_TRUE(filter.filtered.empty());
  filter.Filter({2, 0, 0}, 0.0f);  // on the curve, but nothing is closer than 0
  EXPECT_TRUE(filter.filtered.empty());
}

TEST_F(BezierCurvesFilterTest, BoundsEdgesAndInverseTransform) {
  const BezierCurve curves[] = {Line({0, 0, 0}, {4, 0, 0}, 4), Line({1, -2, 0}, {1, 3, 1}, 3)};
  BezierCurvesFilter filter(curves);
  // The box must enclose both lines: the second sets the y range from −2 to 3 and the upper z, and
  // the first sets the x range from 0 to 4.
  const engine::Bounds bounds = filter.GetBounds();
  EXPECT_TRUE(Near(bounds.min(), {0, -2, 0}));
  EXPECT_TRUE(Near(bounds.max(), {4, 3, 1}));

  // The list starts with 9 entries to show that old ones do not remain: the lines have details 4
  // and 3, so exactly 7 edges are left.
  std::vector<Core::ZarnEdge> edges(9);
  filter.GetEdges(edges);
  ASSERT_EQ(edges.size(), 7u);
  // Edges follow curve order, so index 3 ends the first line and index 4 starts the second.
  EXPECT_TRUE(Near(edges[3].p2, {4, 0, 0}));
  EXPECT_TRUE(Near(edges[4].p1, {1, -2, 0}));

  engine::Transform& local = engine::SceneObject::Create("Board").transform();
  local.SetPosition({5, 0, 0});
  local.SetLocalScale({2, 2, 2});
  // This changes the filter's own curves. With the board at x = 5 and scale 2, the ends become (0
  // − 5) / 2 = −2.5 and (4 − 5) / 2 = −0.5.
  filter.InversTransorm(local);
  EXPECT_TRUE(Near(filter.curves[0].pointBase1(), {-2.5f, 0, 0}));
  EXPECT_TRUE(Near(filter.curves[0].pointBase2(), {-0.5f, 0, 0}));
}

}  // namespace
}  // namespace Zarn::Splines
