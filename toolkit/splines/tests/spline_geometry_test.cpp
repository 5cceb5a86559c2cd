/*
 * Checks the spline geometry: how a list of typed points becomes Bezier segments, and how those
 * are sampled, offset sideways and searched for the nearest point. Nearly everything rests on one
 * mapping, in which a global u times the segment count gives a segment index and a u within that
 * segment; ranges for drawing and projection are cut into segments the same way. Output lists are
 * cleared by the calls that fill them, and a projection result is overwritten, so the tests reuse
 * both. Too few points, repeated points and extreme ranges must still end with finite results.
 */
#include "toolkit/splines/spline_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/log/log_capture.h"
#include "spline_test_support.h"

namespace Zarn::Splines::Core {
namespace {

using engine::Vec3;
using Zarn::Core::RangeFloat;
using Zarn::Splines::testing::Geometry;
using Zarn::Splines::testing::IsFinite;
using Zarn::Splines::testing::Near;
using Zarn::Splines::testing::Point;
using Type = ZarnSplinePointType;

// With this axis a run along +x has the normal (0, 1, 0), so a positive offset raises y and a
// negative one lowers it in the tests below.
constexpr Vec3 kUp{0.0f, 0.0f, -1.0f};

// Three points, curved segments (Spline handles).
ZarnSplineGeometry Hill() { return Geometry({{0, 0, 0}, {2, 2, 0}, {4, 0, 0}}); }

TEST(ZarnSplineGeometryTest, GlobalUMapsToSegmentsByTruncation) {
  const ZarnSplineGeometry two = Geometry({{0, 0, 0}, {1, 0, 0}});
  const ZarnSplineGeometry three = Hill();
  struct Case {
    const ZarnSplineGeometry* geometry;
    float u;
    SplineLocation expected;
  };
  // With three points u is scaled by 2. 1.2 becomes 2.4, but the index stops at the last segment,
  // 1, and the rest stays in u as 1.4. There is no such stop below: -0.7 becomes -1.4 and gives
  // index -1 with u = -0.4.
  const Case cases[] = {
      {&two, 0.5f, {0, 0.5f}},      {&two, 1.0f, {0, 1.0f}},     {&three, 0.5f, {1, 0.0f}},
      {&three, 1.2f, {1, 1.4f}},    {&three, -0.2f, {0, -0.4f}}, {&three, 1.0f, {1, 1.0f}},
      {&three, -0.7f, {-1, -0.4f}},  // toward zero: floor would give (−2, 0.6)
  };
  for (const Case& c : cases) {
    const SplineLocation location = c.geometry->GetLocation(c.u);
    EXPECT_EQ(location.index, c.expected.index) << "u = " << c.u;
    EXPECT_NEAR(location.u, c.expected.u, 1e-5f) << "u = " << c.u;
  }
  EXPECT_FLOAT_EQ(two.GetLocationU({0, 0.25f}), 0.25f);
  // The way back is (index + u) / segments: (1 + 0.5) / 2 = 0.75.
  EXPECT_FLOAT_EQ(three.GetLocationU({1, 0.5f}), 0.75f);
}

TEST(ZarnSplineGeometryTest, NeighboursWrapOnAClosedSplineAndClampOnAnOpenOne) {
  ZarnSplineGeometry closed = Hill();
  closed.SetLoop(true);
  // Closing adds the segment from the last point back to the first, which has index 2 here.
  EXPECT_EQ(closed.segmentCount(), 3);
  // Index 4 wraps to 4 - 3 = 1, and -1 to the last point.
  EXPECT_TRUE(Near(closed.GetPoint(4).position, {2, 2, 0}));
  EXPECT_TRUE(Near(closed.GetPoint(-1).position, {4, 0, 0}));
  const BezierCurve closing = closed.GetBezierCurveInfo(2);
  EXPECT_TRUE(Near(closing.pointBase1(), {4, 0, 0}));
  EXPECT_TRUE(Near(closing.pointBase2(), {0, 0, 0}));

  const ZarnSplineGeometry open = Hill();
  EXPECT_EQ(open.segmentCount(), 2);
  EXPECT_TRUE(Near(open.GetPoint(-1).position, {0, 0, 0}));
  EXPECT_TRUE(Near(open.GetPoint(5).position, {4, 0, 0}));
  EXPECT_TRUE(Near(open[1], {2, 2, 0}));
}

TEST(ZarnSplineGeometryTest, HandlesFollowThePointTypes) {
  ZarnSplineGeometry geometry = Hill();
  // At the open start the point itself stands in for the missing neighbour.
  EXPECT_TRUE(Near(geometry.GetFrontDirection(0), Vec3(2, 2, 0) * 0.25f));
  // A curved point's handle is a quarter of the difference between its neighbours: (0, 0, 0) - (4,
  // 0, 0) for the backward one.
  EXPECT_TRUE(Near(geometry.GetBackDirection(1), Vec3(-4, 0, 0) * 0.25f));

  ZarnSplinePoint& middle = geometry.points()[1];
  middle.nextDirection = {1, 0, 0};
  // This backward handle is not the mirror of the forward one, which tells the two Bezier types
  // apart: the symmetric type ignores it and negates nextDirection, the free type uses it.
  middle.prevDirection = {0, -1, 0};
  middle.type = Type::SymmetryBezier;
  EXPECT_TRUE(Near(geometry.GetFrontDirection(1), {1, 0, 0}));
  EXPECT_TRUE(Near(geometry.GetBackDirection(1), {-1, 0, 0}));
  middle.type = Type::FreeBezier;
  EXPECT_TRUE(Near(geometry.GetBackDirection(1), {0, -1, 0}));
  // 17 is no named type; it must behave like a point without handles.
  for (const Type none : {Type::None, Type::Line, static_cast<Type>(17)}) {
    middle.type = none;
    EXPECT_TRUE(Near(geometry.GetFrontDirection(1), Vec3::zero));
    EXPECT_TRUE(Near(geometry.GetBackDirection(1), Vec3::zero));
  }

  const ZarnSplineGeometry lines = Geometry({{0, 0, 0}, {4, 2, 0}}, Type::Line);
  const BezierCurve straight = lines.GetBezierCurveInfo(0);
  // Without handles the inner control points fall on the ends, which makes the segment straight
  // and its middle the plain average.
  EXPECT_TRUE(straight.isStraight());
  EXPECT_TRUE(Near(straight.Position(0.5f), {2, 1, 0}));
}

TEST(ZarnSplineGeometryTest, SegmentsCarryDetailAndTextureCoordinates) {
  ZarnSplineGeometry geometry = Hill();
  geometry.SetDetail(7);
  geometry.points()[1].uv = {0.5f, 1};
  const BezierCurve segment = geometry.GetBezierCurveInfo(1);
  EXPECT_EQ(segment.originDetail(), 7);
  // A segment takes its texture coordinates from its own two points: u = 0 gives those of point 1,
  // u = 1 those of point 2, left at zero.
  EXPECT_EQ(segment.TextureCoord(0), engine::Vec2(0.5f, 1));
  EXPECT_EQ(segment.TextureCoord(1), engine::Vec2(0, 0));
  // 0.75 * 2 = 1.5, so this is the middle of segment 1.
  const ZarnSplinePointInfo info = geometry.GetPointInfo(0.75f);
  EXPECT_TRUE(Near(info.position, segment.Position(0.5f)));
  EXPECT_TRUE(Near(info.tangent, segment.Tangent(0.5f)));
}

TEST(ZarnSplineGeometryTest, NormalIsTheLeftPerpendicularSeenFromBelow) {
  const ZarnSplineGeometry run = Geometry({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  // The end points are included: their handles use the point itself for the missing neighbour and
  // still point along the run.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Near(run.GetNormal(i, kUp), {0, 1, 0})) << i;
  // These types have no handles and so no direction to turn; the normal is then zero rather than
  // NaN.
  for (const Type type : {Type::None, Type::Line}) {
    const ZarnSplineGeometry bare = Geometry({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, type);
    EXPECT_TRUE(Near(bare.GetNormal(1, kUp), Vec3::zero));
  }
}

TEST(ZarnSplineGeometryTest, OffsetSegmentsMoveSidewaysByTheWidths) {
  ZarnSplineGeometry run = Geometry({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  for (ZarnSplinePoint& point : run.points()) {
    // Different widths show which side is in use: offset 0.5 gives 0.5 * 2 = 1 on the left, and
    // -0.5 gives -0.5 * 3 = -1.5 on the right.
    point.widthLeft = 2;
    point.widthRight = 3;
  }
  std::vector<Vec3> vertices;
  run.GetDrawOffsetVertices(vertices, kUp, 0.5f, 4);
  // Two segments with detail 4 give five samples each.
  ASSERT_EQ(vertices.size(), 10u);
  for (const Vec3 v : vertices) EXPECT_NEAR(v.y, 1.0f, 1e-5f);
  run.GetDrawOffsetVertices(vertices, kUp, RangeFloat(0.25f, 0.75f), -0.5f, 4);
  ASSERT_FALSE(vertices.empty());
  for (const Vec3 v : vertices) EXPECT_NEAR(v.y, -1.5f, 1e-5f);
  // 0.25 and 0.75 scale to 0.5 and 1.5, so the line runs from the middle of segment 0 to the
  // middle of segment 1.
  EXPECT_TRUE(Near(vertices.front(), run.GetBezierCurveOffsetInfo(0, kUp, -0.5f).Position(0.5f)));
  EXPECT_TRUE(Near(vertices.back(), run.GetBezierCurveOffsetInfo(1, kUp, -0.5f).Position(0.5f)));

  // The handles are scaled by how much the moved segment grew: outwards on a bend, longer.
  const ZarnSplineGeometry hill = Hill();
  const BezierCurve outer = hill.GetBezierCurveOffsetInfo(0, kUp, 0.5f);
  EXPECT_TRUE(Near(outer.pointBase1(), hill.GetNormal(0, kUp) * 0.5f));
  EXPECT_TRUE(Near(outer.pointBase2(), Vec3(2, 2, 0) + hill.GetNormal(1, kUp) * 0.5f));
  // The moved ends are about (-0.35, 0.35) and (2, 2.5), some 3.19 apart against 2.83 before, so
  // the handles grow by about 1.13.
  const float scale =
      Vec3::Distance(outer.pointBase1(), outer.pointBase2()) / Vec3::Distance({0, 0, 0}, {2, 2, 0});
  EXPECT_GT(scale, 1.0f);
  EXPECT_TRUE(Near(outer.Tangent(0), hill.GetFrontDirection(0) * scale));

  // Points pushed along each segment's own normal, widths ignored.
  run.GetDrawStableOffsetVertices(vertices, kUp, 0.25f, 2);
  // Three samples for each of two segments. The points still have widths of 2 and 3, yet y comes
  // out as the bare 0.25.
  ASSERT_EQ(vertices.size(), 6u);
  for (const Vec3 v : vertices) EXPECT_NEAR(v.y, 0.25f, 1e-5f);
}

TEST(ZarnSplineGeometryTest, DrawListsAreClearedAndSampledPerSegment) {
  const ZarnSplineGeometry hill = Hill();
  // The old entry must be gone afterwards, otherwise the count would be 67.
  std::vector<Vec3> vertices{{9, 9, 9}};
  hill.GetDrawVertices(vertices, 32);
  // Detail 32 means 33 samples per segment, both ends included.
  ASSERT_EQ(vertices.size(), 66u);
  EXPECT_TRUE(Near(vertices[32], vertices[33]));  // the shared point occurs twice

  std::vector<ZarnSplinePointInfo> infos{{}};
  hill.GetDrawVertices(infos, 32);
  EXPECT_EQ(infos.size(), 66u);

  // The first segment from 0.5 to 1 and the second from 0 to 0.5: 17 samples each.
  hill.GetDrawVertices(vertices, RangeFloat(0.25f, 0.75f), 32);
  ASSERT_EQ(vertices.size(), 34u);
  EXPECT_TRUE(Near(vertices.front(), hill.GetPointInfo(0.25f).position));
  EXPECT_TRUE(Near(vertices.back(), hill.GetPointInfo(0.75f).position));

  // A range over three segments: whole segments between the two partial ones.
  const ZarnSplineGeometry four = Geometry({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}});
  four.GetDrawVertices(vertices, RangeFloat(0.1f, 0.9f), 32);
  // With three segments the range runs from 0.3 to 2.7. Each partial stretch covers 0.7 of a
  // segment, and 0.7 * 32 = 22.4 is cut to 22 steps, which makes 23 samples; the middle segment
  // has its full 33.
  EXPECT_EQ(vertices.size(), 22u + 1 + 33 + 22 + 1);
  // Within one segment.
  four.GetDrawVertices(vertices, RangeFloat(0.0f, 1.0f / 6.0f), 32);
  // 1/6 of three segments is half a segment: 16 steps, 17 samples.
  EXPECT_EQ(vertices.size(), 17u);

  hill.GetSplinePoints(vertices);
  ASSERT_EQ(vertices.size(), 3u);
  EXPECT_TRUE(Near(vertices[1], {2, 2, 0}));

  // Five placeholder curves must be replaced, not added to.
  std::vector<BezierCurve> curves(5);
  hill.GetCurves(curves);
  EXPECT_EQ(curves.size(), 2u);
}

TEST(ZarnSplineGeometryTest, DetailBelowOneDrawsOnlyTheEndsOfRanges) {
  const ZarnSplineGeometry hill = Hill();
  std::vector<Vec3> vertices;
  hill.GetDrawVertices(vertices, 0);
  EXPECT_TRUE(vertices.empty());
  hill.GetDrawOffsetVertices(vertices, kUp, 1.0f, -3);
  EXPECT_TRUE(vertices.empty());
  hill.GetDrawVertices(vertices, RangeFloat(0.25f, 0.75f), 0);
  // The range touches two segments, and each stretch still gives its start and end although there
  // are no steps between them. Drawing the whole spline with the same detail gives nothing.
  EXPECT_EQ(vertices.size(), 4u);
}

TEST(ZarnSplineGeometryTest, WindowProjectionFollowsTheSegmentRule) {
  const ZarnSplineGeometry hill = Hill();
  const BezierCurve first = hill.GetBezierCurveInfo(0);
  const BezierCurve second = hill.GetBezierCurveInfo(1);
  // One result object serves all the queries below, so each call has to overwrite or clear what
  // the last one left.
  BezierCurvesProjection projection;

  // The window (0.1, 0.2) lies in segment 0, which is then searched from 0.2 to 1: a point near
  // u = 0.8 of that segment is found there, one near its start is held at 0.2.
  ASSERT_TRUE(hill.Projection(first.Position(0.8f), RangeFloat(0.1f, 0.2f), projection));
  EXPECT_EQ(projection.index, 0);
  EXPECT_NEAR(projection.u, 0.8f, 1e-3f);
  EXPECT_NEAR(projection.distance, 0.0f, 1e-3f);
  ASSERT_TRUE(hill.Projection(first.Position(0.05f), RangeFloat(0.1f, 0.2f), projection));
  EXPECT_NEAR(projection.u, 0.2f, 1e-3f);

  // A window reaching into the next segment holds its end there.
  ASSERT_TRUE(hill.Projection(second.Position(0.9f), RangeFloat(0.4f, 0.6f), projection));
  EXPECT_EQ(projection.index, 1);
  // The window's end of 0.6 scales to 1.2, which is u = 0.2 in segment 1; the point near 0.9 is
  // out of reach and the result stops there.
  EXPECT_NEAR(projection.u, 0.2f, 1e-3f);
  EXPECT_TRUE(Near(projection.projection, second.Position(projection.u)));
  EXPECT_NEAR(hill.GetLocationU({projection.index, projection.u}), 0.6f, 1e-3f);

  // At the shared point both segments are at distance 0: the first one wins.
  ASSERT_TRUE(hill.Projection({2, 2, 0}, RangeFloat(0.4f, 0.6f), projection));
  EXPECT_EQ(projection.index, 0);
  EXPECT_FLOAT_EQ(projection.u, 1.0f);

  // A window that ends in an earlier segment than it starts finds nothing, and is cleared.
  EXPECT_FALSE(hill.Projection({2, 2, 0}, RangeFloat(0.6f, 0.4f), projection));
  // 0.6 starts in segment 1 and 0.4 ends in segment 0, so no segment is visited. The cleared
  // fields keep the previous hit from being taken for a new one.
  EXPECT_EQ(projection.index, 0);
  EXPECT_EQ(projection.distance, 0.0f);
  // Reversed within one segment it is searched from its start to 1.
  EXPECT_TRUE(hill.Projection({2, 2, 0}, RangeFloat(0.2f, 0.1f), projection));

  // A straight segment is searched over its whole length.
  const ZarnSplineGeometry line = Geometry({{0, 0, 0}, {10, 0, 0}}, Type::Line);
  ASSERT_TRUE(line.Projection({1, 1, 0}, RangeFloat(0.5f, 0.6f), projection));
  // The foot at x = 1 of 10 gives u = 0.1, although the window began at 0.5.
  EXPECT_NEAR(projection.u, 0.1f, 1e-5f);
}

TEST(ZarnSplineGeometryTest, WholeSplineProjectionFindsTheNearestSegment) {
  const ZarnSplineGeometry wave = Geometry({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}});
  // Points beside the curve, off its plane and before its start.
  const Vec3 queries[] = {{0.2f, 0.5f, 0}, {2.6f, -0.3f, 0}, {3.9f, 2, 1}, {-5, 0, 0}};
  for (const Vec3 query : queries) {
    BezierCurvesProjection projection;
    ASSERT_TRUE(wave.Projection(query, projection));
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < wave.segmentCount(); ++i) {
      const BezierCurve segment = wave.GetBezierCurveInfo(i);
      // The expected value comes from searching every segment separately with the same threshold,
      // so both results stop at the same precision and can be compared closely.
      const float u = segment.Projection(query, ZarnSplineGeometry::projectionThreshold);
      best = std::fmin(best, Vec3::Distance(segment.Position(u), query));
    }
    EXPECT_FLOAT_EQ(projection.distance, best);
    EXPECT_TRUE(Near(projection.projection, projection.curve.Position(projection.u)));
  }
}

TEST(ZarnSplineGeometryTest, AWindowFarBelowZeroStillEnds) {
  ZarnSplineGeometry hill = Hill();
  BezierCurvesProjection projection;
  // -1e30 scales to an index far outside the range of int, and visiting every segment from there
  // would not end in practice.
  EXPECT_TRUE(hill.Projection({1, 1, 0}, RangeFloat(-1e30f, 0.5f), projection));
  EXPECT_TRUE(IsFinite(projection.projection));
  std::vector<Vec3> vertices;
  hill.GetDrawVertices(vertices, RangeFloat(-std::numeric_limits<float>::infinity(), 1.0f), 4);
  // The bound is deliberately loose: it only shows that the number of visited segments stays small
  // even from minus infinity.
  EXPECT_LT(vertices.size(), 1000u);
  hill.SetLoop(true);
  // On a closed spline indices wrap instead of being held at the ends, so a huge window must be
  // limited there as well.
  EXPECT_TRUE(hill.Projection({1, 1, 0}, RangeFloat(-1e30f, 1e30f), projection));
}

TEST(ZarnSplineGeometryTest, FewerThanTwoPointsHaveNoSegment) {
  // Closing a single point makes no segment either, so all four combinations share the same
  // expectations.
  for (const bool loop : {false, true}) {
    for (const bool onePoint : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "loop " << loop << ", points " << onePoint);
      ZarnSplineGeometry geometry;
      geometry.SetLoop(loop);
      const Vec3 first = onePoint ? Vec3(3, 4, 5) : Vec3::zero;
      if (onePoint) geometry.points().push_back(Point(first));

      EXPECT_EQ(geometry.segmentCount(), 0);
      // With no segments there is nothing to scale by or divide by, so both mappings give zero.
      EXPECT_EQ(geometry.GetLocation(0.7f), (SplineLocation{0, 0.0f}));
      EXPECT_EQ(geometry.GetLocationU({1, 0.5f}), 0.0f);
      const ZarnSplinePointInfo info = geometry.GetPointInfo(0.5f);
      EXPECT_TRUE(Near(info.position, first));
      EXPECT_TRUE(Near(info.tangent, Vec3::zero));
      EXPECT_TRUE(Near(geometry.Projection(Vec3(1, 1, 1)), first));

      BezierCurvesProjection projection;
      EXPECT_FALSE(geometry.Projection({1, 1, 1}, projection));
      EXPECT_FALSE(geometry.Projection({1, 1, 1}, RangeFloat(0, 1), projection));

      std::vector<Vec3> vertices{{1, 1, 1}};
      geometry.GetDrawVertices(vertices, 32);
      EXPECT_TRUE(vertices.empty());
      // The call above emptied the list, so it needs an entry again to show that the range version
      // clears it too.
      vertices.push_back({});
      geometry.GetDrawVertices(vertices, RangeFloat(0.2f, 0.8f), 32);
      EXPECT_TRUE(vertices.empty());
      geometry.GetDrawOffsetVertices(vertices, kUp, RangeFloat(0.2f, 0.8f), 1.0f, 32);
      EXPECT_TRUE(vertices.empty());
      geometry.GetDrawStableOffsetVertices(vertices, kUp, 1.0f, 32);
      EXPECT_TRUE(vertices.empty());
    }
  }
}

TEST(ZarnSplineGeometryTest, RepeatedPointsGiveNoNaN) {
  // Segments 0 and 2 have no length. Scaling handles by how much an offset segment grew would
  // divide by zero there.
  ZarnSplineGeometry geometry = Geometry({{1, 1, 0}, {1, 1, 0}, {3, 0, 0}, {3, 0, 0}});
  for (const Type type : {Type::Spline, Type::Line, Type::SymmetryBezier}) {
    for (ZarnSplinePoint& point : geometry.points()) point.type = type;
    std::vector<Vec3> vertices;
    geometry.GetDrawVertices(vertices, RangeFloat(0.0f, 1.0f), 8);
    geometry.GetDrawOffsetVertices(vertices, kUp, 0.5f, 8);
    for (const Vec3 v : vertices) EXPECT_TRUE(IsFinite(v));
    BezierCurvesProjection projection;
    ASSERT_TRUE(geometry.Projection({0, 0, 0}, projection));
    EXPECT_TRUE(IsFinite(projection.projection));
    EXPECT_TRUE(std::isfinite(projection.u));
    // 0.4 of three segments is 1.2, so this window covers the empty segment 0 and the first fifth
    // of segment 1.
    ASSERT_TRUE(geometry.Projection({0, 0, 0}, RangeFloat(0.0f, 0.4f), projection));
    EXPECT_TRUE(IsFinite(projection.projection));
    EXPECT_TRUE(IsFinite(geometry.GetPointInfo(0.1f).position));
    EXPECT_TRUE(IsFinite(geometry.Projection(Vec3(2, 2, 0))));
  }
}

TEST(ZarnSplineGeometryTest, NearestEdgeOfThePolyline) {
  const ZarnSplineGeometry open = Geometry({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
  float u = -1;
  Vec3 nearest;
  EXPECT_EQ(ZarnPolyExtension::GetProjectionEdgeIndex(open, {1, -1, 0}, u, nearest), 0);
  EXPECT_FLOAT_EQ(u, 0.5f);
  EXPECT_TRUE(Near(nearest, {1, 0, 0}));
  EXPECT_EQ(ZarnPolyExtension::GetProjectionEdgeIndex(open, {3, 1, 0}), 1);
  // Beyond the end of an open polyline: the count.
  EXPECT_EQ(ZarnPolyExtension::GetProjectionEdgeIndex(open, {2, 5, 0}, u, nearest), 3);
  EXPECT_TRUE(Near(nearest, {2, 2, 0}));

  ZarnSplineGeometry closed = open;
  closed.SetLoop(true);
  // (0.5, 1.5) lies about 0.71 from the closing edge, at (1, 1), and 1.5 from the edge at x = 2.
  EXPECT_EQ(ZarnPolyExtension::GetProjectionEdgeIndex(closed, {0.5f, 1.5f, 0}), 2);
  // Edges 1 and 2 both reach the nearest point, (2, 2); the earlier one is reported.
  EXPECT_EQ(ZarnPolyExtension::GetProjectionEdgeIndex(closed, {2, 5, 0}), 1);
  EXPECT_TRUE(Near(ZarnPolyExtension::GetPoint(closed, 4), {2, 0, 0}));
  EXPECT_TRUE(Near(ZarnPolyExtension::GetPoint(closed, -3), {2, 2, 0}));

  // Edge 0 has no length and must not yield NaN; the query is nearer to edge 1, at distance 1.
  ZarnPoly poly(std::vector<Vec3>{{0, 0, 0}, {0, 0, 0}, {4, 0, 0}});
  EXPECT_EQ(poly.count(), 3);
  EXPECT_FALSE(poly.loop());
  EXPECT_EQ(ZarnPolyExtension::GetProjectionEdgeIndex(poly, {1, 1, 0}, u, nearest), 1);
  EXPECT_TRUE(Near(nearest, {1, 0, 0}));
  EXPECT_EQ(ZarnPolyExtension::GetProjectionEdgeIndex(ZarnPoly(), {1, 1, 0}, u, nearest), 0);
  EXPECT_TRUE(Near(ZarnPolyExtension::GetPoint(ZarnPoly(), 2), Vec3::zero));
}

TEST(ZarnSplineGeometryTest, QuickProjectionAndInsertPoint) {
  ZarnSplineGeometry open = Geometry({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, Type::Line);
  EXPECT_TRUE(Near(open.Projection(Vec3(1, -1, 0)), {1, 0, 0}));
  EXPECT_TRUE(Near(open.Projection(Vec3(2, 5, 0)), {2, 2, 0}));

  // The nearest edge is 0, so the new point goes between its ends and becomes index 1.
  open.InsertPoint({1, -1, 0}, Point({1, -1, 0}));
  ASSERT_EQ(open.count(), 4);
  EXPECT_TRUE(Near(open[1], {1, -1, 0}));
  // Past the open end the edge index is the count, and the point is appended instead of going
  // before the last one.
  open.InsertPoint({2, 5, 0}, Point({2, 5, 0}));
  ASSERT_EQ(open.count(), 5);
  EXPECT_TRUE(Near(open[4], {2, 5, 0}));
}

TEST(ZarnSplineGeometryTest, SwitchTypeStepsThroughTheTypesAndAddsHandles) {
  // Spline, symmetric, free and line form a closed cycle. None leads into it but is not reached
  // from it; only a value outside the enum falls back to None.
  const Type cycle[][2] = {
      {Type::None, Type::Spline},           {Type::Line, Type::Spline},
      {Type::Spline, Type::SymmetryBezier}, {Type::SymmetryBezier, Type::FreeBezier},
      {Type::FreeBezier, Type::Line},       {static_cast<Type>(9), Type::None}};
  for (const auto& step : cycle) EXPECT_EQ(ZarnSplineGeometry::GetNextType(step[0]), step[1]);

  ZarnSplineGeometry geometry = Geometry({{0, 0, 0}, {2, 2, 0}, {4, 0, 0}}, Type::None);
  geometry.SwitchType(1);
  const ZarnSplinePoint& middle = geometry.points()[1];
  EXPECT_EQ(middle.type, Type::Spline);
  // The new handles are the ones a curved point would have: a quarter of (4, 0, 0) forward and its
  // opposite backward.
  EXPECT_TRUE(Near(middle.nextDirection, {1, 0, 0}));
  EXPECT_TRUE(Near(middle.prevDirection, {-1, 0, 0}));
  geometry.points()[1].nextDirection = {0, 3, 0};
  // Handles that already exist survive a switch, so the edit above must still be there afterwards.
  geometry.SwitchType(1);
  EXPECT_EQ(geometry.points()[1].type, Type::SymmetryBezier);
  EXPECT_TRUE(Near(geometry.points()[1].nextDirection, {0, 3, 0}));  // kept
  EXPECT_TRUE(Near(geometry.points()[1].prevDirection, {-1, 0, 0}));

  // The capture has to exist before the two bad calls, or it would miss their errors.
  engine::LogCapture logs;
  geometry.SwitchType(3);
  geometry.SwitchType(-1);
  EXPECT_EQ(logs.Count(engine::LogLevel::Error), 2u);
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "SwitchType"));
  // 3 is one past the last index. Bad indices are logged and leave the points as they were.
  EXPECT_EQ(geometry.count(), 3);
}

}  // namespace
}  // namespace Zarn::Splines::Core
