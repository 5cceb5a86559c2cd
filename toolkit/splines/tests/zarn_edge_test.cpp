/*
 * Checks the edge helpers, from the maths of a single edge up to the functions that rewrite a
 * whole list of edges. Those list functions change the vector in place, so their tests look at the
 * new size first and then at which piece sits at which index.
 */
#include "toolkit/splines/zarn_edge.h"

#include <gtest/gtest.h>

#include <vector>

#include "spline_test_support.h"

namespace Zarn::Splines::Core {
namespace {

using engine::Vec2;
using engine::Vec3;
using Zarn::Splines::testing::Near;

TEST(ZarnEdgeTest, ProjectionLerpAndLength) {
  // The point drops onto the edge at x = 1, and 1 / 4 = 0.25; its height of 3 plays no part.
  EXPECT_FLOAT_EQ(ZarnEdge::Projection({0, 0, 0}, {4, 0, 0}, {1, 3, 0}), 0.25f);
  EXPECT_FLOAT_EQ(ZarnEdge::Projection({0, 0, 0}, {4, 0, 0}, {-4, 0, 0}), -1.0f);  // not clamped
  EXPECT_FLOAT_EQ(ZarnEdge::ClampedProjection({0, 0, 0}, {4, 0, 0}, {-4, 0, 0}), 0.0f);
  // An edge of zero length counts as its start.
  EXPECT_EQ(ZarnEdge::Projection({1, 1, 1}, {1, 1, 1}, {5, 0, 0}), 0.0f);

  const ZarnEdge edge({0, 0, 0}, {3, 4, 0});
  EXPECT_FLOAT_EQ(edge.Length(), 5.0f);
  EXPECT_TRUE(Near(edge.Lerp(0.5f), {1.5f, 2, 0}));
  // A parameter past 1 stops at the end point, unlike the plain Projection above.
  EXPECT_TRUE(Near(edge.Lerp(3), {3, 4, 0}));
  // (2.5 - 1) / (3 - 1) = 0.75. The next line runs downwards, (3 - 4) / (0 - 4) = 0.25, so the
  // ends may come in either order.
  EXPECT_FLOAT_EQ(ZarnEdge::CrossY(1, 3, 2.5f), 0.75f);
  EXPECT_FLOAT_EQ(ZarnEdge::CrossZ(4, 0, 3), 0.25f);
}

TEST(ZarnEdgeTest, CrossUvInTheXYPlane) {
  struct Case {
    const char* name;
    Vec3 p1, p2, p3, p4;
    bool crosses;
    Vec2 intersection;
  };
  // The intersection is not a point but two fractions: x along p1-p2 and y along p3-p4. In the
  // second case the edges meet at (1, 0), halfway along the first and a quarter of the way from y
  // = -1 to y = 3.
  const Case cases[] = {
      {"cross", {0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}, true, {0.5f, 0.5f}},
      {"z is ignored", {0, 0, 5}, {2, 0, -5}, {1, -1, 0}, {1, 3, 9}, true, {0.5f, 0.25f}},
      {"parallel", {0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}, false, {0, 0}},
      {"end to end", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, true, {1, 0}},
      {"short of each other", {0, 0, 0}, {1, 0, 0}, {2, -1, 0}, {2, 1, 0}, false, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No case expects 7, so the rows without a crossing also prove that the output is set to zero
    // and not left alone.
    Vec2 intersection{7, 7};
    EXPECT_EQ(ZarnEdge::CrossUv(c.p1, c.p2, c.p3, c.p4, intersection), c.crosses);
    EXPECT_NEAR(intersection.x, c.intersection.x, 1e-6f);
    EXPECT_NEAR(intersection.y, c.intersection.y, 1e-6f);
  }
}

TEST(ZarnEdgeTest, CreateEdgeCrossesSplitsAtEveryCrossing) {
  std::vector<ZarnEdge> plus{{{-1, 0, 0}, {1, 0, 0}}, {{0, -1, 0}, {0, 1, 0}}};
  ZarnEdge::CreateEdgeCrosses(plus);
  ASSERT_EQ(plus.size(), 4u);
  EXPECT_TRUE(Near(plus[0].p1, {-1, 0, 0}));
  EXPECT_TRUE(Near(plus[1].p2, {1, 0, 0}));
  EXPECT_TRUE(Near(plus[2].p1, {0, -1, 0}));
  for (const ZarnEdge& edge : plus) {
    EXPECT_TRUE(Near(edge.p1, Vec3::zero) || Near(edge.p2, Vec3::zero));
  }

  // Unsplit edges keep their place before the appended pieces, which come sorted along each edge.
  std::vector<ZarnEdge> ladder{{{5, 5, 0}, {6, 5, 0}},
                               {{0, 0, 0}, {4, 0, 0}},
                               {{3, -1, 0}, {3, 1, 0}},
                               {{1, -1, 0}, {1, 1, 0}}};
  ZarnEdge::CreateEdgeCrosses(ladder);
  // The far edge stays whole (1), the long one is cut at x = 1 and x = 3 (3 pieces), and each rung
  // is cut once (2 each). The rung at x = 3 is listed first, so the checks below fail if cuts are
  // kept in list order.
  ASSERT_EQ(ladder.size(), 1u + 3 + 2 + 2);
  EXPECT_TRUE(Near(ladder[0].p1, {5, 5, 0}));
  EXPECT_TRUE(Near(ladder[1].p2, {1, 0, 0}));
  EXPECT_TRUE(Near(ladder[2].p2, {3, 0, 0}));
  EXPECT_TRUE(Near(ladder[3].p2, {4, 0, 0}));

  std::vector<ZarnEdge> apart{{{0, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {1, 1, 0}}};
  ZarnEdge::CreateEdgeCrosses(apart);
  ASSERT_EQ(apart.size(), 2u);
  EXPECT_TRUE(Near(apart[1].p1, {0, 1, 0}));
}

TEST(ZarnEdgeTest, CreateEdgeProjectionsConnectsNearbyEndPoints) {
  std::vector<ZarnEdge> edges{{{0, 0, 0}, {4, 0, 0}}, {{2, 0.5f, 0}, {2, 3, 0}}};
  // Only the lower end of the second edge, 0.5 above the first, is within reach; the new edge runs
  // from its foot on the first edge to that end.
  ZarnEdge::CreateEdgeProjections(edges, 1.0f);
  ASSERT_EQ(edges.size(), 3u);
  EXPECT_TRUE(Near(edges[2].p1, {2, 0, 0}));
  EXPECT_TRUE(Near(edges[2].p2, {2, 0.5f, 0}));

  // A zero distance adds nothing, even though the edges now touch.
  ZarnEdge::CreateEdgeProjections(edges, 0.0f);
  EXPECT_EQ(edges.size(), 3u);
}

}  // namespace
}  // namespace Zarn::Splines::Core
