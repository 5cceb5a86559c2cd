/*
 * Checks a table of running lengths over a polyline, which turns a distance along the line into a
 * point. The table is given its distance and interpolation functions, so it serves plain positions
 * as well as samples that carry a tangent. Degenerate input, such as no points or a total length
 * of zero, has to yield a finite point.
 */
#include "toolkit/splines/poly_length.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "spline_test_support.h"

namespace Zarn::Splines::Core {
namespace {

using engine::Vec3;
using Zarn::Splines::testing::IsFinite;
using Zarn::Splines::testing::Near;

PolyLength<Vec3> Lengths(const std::vector<Vec3>& points) {
  return {points, Vec3::Distance, Vec3::Lerp};
}

TEST(PolyLengthTest, OpenAndClosedLengthsAndPoints) {
  // Sides of 3, 4 and 5 give running lengths of 3 and 7, and 12 with the closing side.
  PolyLength<Vec3> table = Lengths({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}});
  EXPECT_FLOAT_EQ(table.length(), 7.0f);
  EXPECT_FLOAT_EQ(table.GetLengthAt(1), 3.0f);
  EXPECT_FLOAT_EQ(table.GetLengthAt(3), 12.0f);  // back at the first point
  // 5 is 2 past the corner at 3, so halfway up the side of length 4. Lengths outside the open line
  // are held at its ends.
  EXPECT_TRUE(Near(table.GetPoint(5), {3, 2, 0}));
  EXPECT_TRUE(Near(table.GetPoint(-1), {0, 0, 0}));
  EXPECT_TRUE(Near(table.GetPoint(9), {3, 4, 0}));

  table.loop = true;
  EXPECT_FLOAT_EQ(table.length(), 12.0f);
  // 13 wraps to 1. Below, 10 is 3 into the closing side of 5, so 0.6 of the way from (3, 4) to the
  // origin.
  EXPECT_TRUE(Near(table.GetPoint(13), {1, 0, 0}));
  EXPECT_TRUE(Near(table.GetPoint(10), {1.2f, 1.6f, 0}));  // on the closing stretch
  EXPECT_TRUE(Near(table.GetPoint(-1), {0, 0, 0}));        // the remainder keeps its sign

  EXPECT_THROW(table.LengthLookup(1, 0, 4), std::out_of_range);
  // A bad index throws, whereas GetPoint holds or wraps a bad length.
  EXPECT_THROW(table.GetLengthAt(-1), std::out_of_range);
}

TEST(PolyLengthTest, DegenerateTablesGiveAPointInsteadOfNaN) {
  const PolyLength<Vec3> empty = Lengths({});
  EXPECT_EQ(empty.length(), 0.0f);
  EXPECT_TRUE(Near(empty.GetPoint(3), Vec3::zero));

  const PolyLength<Vec3> single = Lengths({{1, 2, 3}});
  EXPECT_EQ(single.length(), 0.0f);
  EXPECT_TRUE(Near(single.GetPoint(1), {1, 2, 3}));

  PolyLength<Vec3> repeated = Lengths({{0, 0, 0}, {0, 0, 0}, {2, 0, 0}});
  EXPECT_TRUE(Near(repeated.GetPoint(0), {0, 0, 0}));
  EXPECT_TRUE(Near(repeated.GetPoint(1), {1, 0, 0}));

  PolyLength<Vec3> still = Lengths({{5, 5, 5}, {5, 5, 5}});
  // With a total length of 0, wrapping by remainder would give NaN.
  still.loop = true;
  for (const float len : {0.0f, 1.0f, -3.0f}) EXPECT_TRUE(Near(still.GetPoint(len), {5, 5, 5}));
  EXPECT_TRUE(IsFinite(repeated.LengthLookup(0, 0, 1)));
}

TEST(PolyLengthTest, SplinePointInfosInterpolateTheirTangents) {
  const std::vector<ZarnSplinePointInfo> samples{{{0, 0, 0}, {1, 0, 0}}, {{2, 0, 0}, {0, 1, 0}}};
  const PolyLength<ZarnSplinePointInfo> table(samples, ZarnSplinePointInfo::Distance,
                                              ZarnSplinePointInfo::Lerp);
  EXPECT_FLOAT_EQ(table.length(), 2.0f);
  const ZarnSplinePointInfo middle = table.GetPoint(1);
  EXPECT_TRUE(Near(middle.position, {1, 0, 0}));
  // The blended tangent is not normalised again; it is about 0.71 long.
  EXPECT_TRUE(Near(middle.tangent, {0.5f, 0.5f, 0}));
}

}  // namespace
}  // namespace Zarn::Splines::Core
