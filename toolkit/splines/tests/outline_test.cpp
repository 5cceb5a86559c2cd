/*
 * Checks whether a point is found inside a closed outline, first on plain lists of curves and then
 * through the component that collects such curves from scene splines. IsPointInsideY looks at the
 * outline in the x-y plane and IsPointInside in the x-z plane, so an outline that is flat along
 * the second axis contains nothing. The component tests arrange splines and settings first and
 * collect afterwards, because the queries answer from the curves collected last.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/testing/test_engine.h"
#include "spline_test_support.h"
#include "toolkit/splines/bezier_curve.h"
#include "toolkit/splines/zarn_poly_helper.h"
#include "toolkit/splines/zarn_spline.h"
#include "toolkit/splines/zarn_splines_poly.h"

namespace Zarn::Splines {
namespace {

using Core::BezierCurve;
using Core::ZarnSplinePointType;
using engine::Vec3;
using Zarn::Splines::testing::Geometry;
using Zarn::Splines::testing::Point;

std::vector<BezierCurve> Curves(const Core::ZarnSplineGeometry& geometry) {
  std::vector<BezierCurve> curves;
  geometry.GetCurves(curves);
  return curves;
}

TEST(ZarnPolyHelperTest, SquareOutlineInTheXYPlane) {
  const auto square = Curves(
      Geometry({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, ZarnSplinePointType::Line, true));
  EXPECT_TRUE(ZarnPolyHelper::IsPointInsideY(square, {0, 0, 0}));
  EXPECT_TRUE(ZarnPolyHelper::IsPointInsideY(square, {0.9f, -0.5f, 0}));
  // At y = 0 the square spans x from -1 to 1, so x = 5 lies beyond it; at y = 5 there is no side
  // to cross.
  EXPECT_FALSE(ZarnPolyHelper::IsPointInsideY(square, {5, 0, 0}));
  EXPECT_FALSE(ZarnPolyHelper::IsPointInsideY(square, {0, 5, 0}));
  EXPECT_FALSE(ZarnPolyHelper::IsPointInsideY({}, {0, 0, 0}));
}

TEST(ZarnPolyHelperTest, CrossingsThatAreNotANumberTakeNoPart) {
  // A straight segment too long for floats: its crossing of y = 0 lies at u = 0, where
  // (point4 - point1) * 0 is infinity times zero.
  const BezierCurve huge{4, {-3e38f, 0, 0}, {-3e38f, 0, 0}, {3e38f, 2, 0}, {3e38f, 2, 0}};
  std::vector<float> roots;
  huge.CrossY(0, roots);
  // These two assertions pin the premise: point4 - point1 is 6e38 in x, above the float limit of
  // about 3.4e38. If the crossing were an ordinary number, the checks below would no longer cover
  // this case.
  ASSERT_EQ(roots.size(), 1u);
  ASSERT_TRUE(std::isnan(huge.Position(roots[0]).x));

  std::vector<BezierCurve> curves{huge};
  const auto square = Curves(
      Geometry({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, ZarnSplinePointType::Line, true));
  // The square goes in after the huge segment, so the NaN crossing comes first in the list and
  // must not disturb the real ones at x = -1 and x = 1.
  curves.insert(curves.end(), square.begin(), square.end());
  EXPECT_TRUE(ZarnPolyHelper::IsPointInsideY(curves, {0, 0, 0}));
  EXPECT_FALSE(ZarnPolyHelper::IsPointInsideY(curves, {5, 0, 0}));
}

TEST(ZarnPolyHelperTest, CurvedOutlineInTheXZPlane) {
  // A round outline through (±1, 0, 0) and (0, 0, ±1); its curve bulges past the chords.
  const auto round = Curves(
      Geometry({{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}}, ZarnSplinePointType::Spline, true));
  // z = 0.1 keeps clear of z = 0, where segments meet in shared points.
  EXPECT_TRUE(ZarnPolyHelper::IsPointInside(round, {0, 0, 0.1f}));
  EXPECT_TRUE(ZarnPolyHelper::IsPointInside(round, {0.62f, 0, 0.62f}));  // outside the chord
  // The handles are 0.5 long here, which puts the middle of the arc at (0.6875, 0, 0.6875): 0.62
  // is still inside and 0.72 is out.
  EXPECT_FALSE(ZarnPolyHelper::IsPointInside(round, {0.72f, 0, 0.72f}));
  EXPECT_FALSE(ZarnPolyHelper::IsPointInside(round, {1.5f, 0, 0.1f}));
  EXPECT_FALSE(ZarnPolyHelper::IsPointInside(round, {0, 0, 3}));
  // The same outline seen in the x-y plane has no extent in y to cross.
  EXPECT_FALSE(ZarnPolyHelper::IsPointInsideY(round, {0, 0.5f, 0}));
}

TEST(ZarnPolyHelperTest, ComparisonOrdersByX) {
  // Only x decides; the larger y and z of the second point change nothing.
  EXPECT_EQ(ZarnPolyHelper::Comparison({2, 0, 0}, {1, 9, 9}), 1);
  EXPECT_EQ(ZarnPolyHelper::Comparison({1, 0, 0}, {2, 0, 0}), -1);
  EXPECT_EQ(ZarnPolyHelper::Comparison({1, 0, 0}, {1, 5, 0}), 0);
}

class ZarnSplinesPolyTest : public engine::testing::TestEngine {
 protected:
  static void MakeSquare(ZarnSpline& spline) {
    spline.points = {
        Point({-1, -1, 0}, ZarnSplinePointType::Line), Point({1, -1, 0}, ZarnSplinePointType::Line),
        Point({1, 1, 0}, ZarnSplinePointType::Line), Point({-1, 1, 0}, ZarnSplinePointType::Line)};
    // The loop supplies the fourth side; left open, four points give only three curves.
    spline.loop = true;
  }
};

TEST_F(ZarnSplinesPolyTest, GathersChildSplinesInWorldSpaceWhenItWakes) {
  engine::SceneObject& root = engine::SceneObject::Create("Shape");
  // Waking collects the curves, so the object stays inactive until useChildren and the child
  // spline are in place.
  root.SetActive(false);
  root.transform().SetPosition({10, 0, 0});
  ZarnSplinesPoly& poly = root.AddComponent<ZarnSplinesPoly>();
  poly.useChildren = true;
  MakeSquare(engine::SceneObject::Create("Outline", root.transform()).AddComponent<ZarnSpline>());

  root.SetActive(true);
  EXPECT_EQ(poly.splines.size(), 1u);
  EXPECT_EQ(poly.curves().size(), 4u);
  // The parent's position carries over to the child, which puts the square's centre at x = 10 in
  // world space.
  EXPECT_TRUE(poly.IsPointInsideY({10, 0, 0}));
  EXPECT_FALSE(poly.IsPointInsideY({0, 0, 0}));

  // Taken into the shape's own space.
  poly.RefreshCurves(&root.transform());
  EXPECT_TRUE(poly.IsPointInsideY({0, 0, 0}));
  EXPECT_FALSE(poly.IsPointInside({0, 0, 0}));  // flat in z: no outline in the x-z plane
}

TEST_F(ZarnSplinesPolyTest, UsesTheListedSplinesOtherwise) {
  engine::SceneObject& root = engine::SceneObject::Create("Shape");
  ZarnSplinesPoly& poly = root.AddComponent<ZarnSplinesPoly>();
  EXPECT_TRUE(poly.curves().empty());
  ZarnSpline& square = engine::SceneObject::Create("Elsewhere").AddComponent<ZarnSpline>();
  MakeSquare(square);
  // Were child splines added to the listed one, eight curves would come out below instead of four.
  MakeSquare(engine::SceneObject::Create("Child", root.transform()).AddComponent<ZarnSpline>());
  poly.splines = {&square};
  poly.RefreshCurves(nullptr);
  EXPECT_EQ(poly.curves().size(), 4u);
  EXPECT_TRUE(poly.IsPointInsideY({0.5f, 0.5f, 0}));
}

}  // namespace
}  // namespace Zarn::Splines
