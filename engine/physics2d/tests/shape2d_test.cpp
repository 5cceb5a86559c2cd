// Overlap of two convex shapes (cores of one to four points grown by a radius) against a
// distance worked out here in double precision from first principles, over random pairs of
// points, segments, boxes and rounded boxes, turned and placed anywhere from overlapping to well
// apart. Pairs within a hair of touching are left out: there only rounding decides.

#include "../src/shape2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace engine::detail {
namespace {

struct Point {
  double x;
  double y;
};

double SegmentDistance(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = dx * dx + dy * dy;
  const double t =
      length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0) : 0.0;
  return std::hypot(a.x + dx * t - p.x, a.y + dy * t - p.y);
}

bool Inside(const std::vector<Point>& polygon, Point p) {
  if (polygon.size() < 3) return false;
  bool left = false, right = false;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    const double turn = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    left = left || turn > 0;
    right = right || turn < 0;
  }
  return !(left && right);
}

// The distance between two convex cores: zero when one holds a point of the other, else the
// least distance between a point of one and an edge of the other (edges that cross have a point
// of one on the other's side, which the point tests see as a sign change: checked too).
double CoreDistance(const std::vector<Point>& a, const std::vector<Point>& b) {
  if (Inside(a, b[0]) || Inside(b, a[0])) return 0.0;
  const auto edges = [](const std::vector<Point>& shape, auto&& each) {
    for (std::size_t i = 0; i < (shape.size() >= 3 ? shape.size() : 1); ++i) {
      each(shape[i], shape.size() == 1 ? shape[i] : shape[(i + 1) % shape.size()]);
    }
  };
  double best = INFINITY;
  edges(a, [&](Point p, Point q) {
    edges(b, [&](Point r, Point s) {
      const auto cross = [](Point o, Point u, Point v) {
        return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
      };
      const double d1 = cross(p, q, r), d2 = cross(p, q, s), d3 = cross(r, s, p),
                   d4 = cross(r, s, q);
      if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) &&
          ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
        best = 0;
      }
      best = std::min({best, SegmentDistance(p, r, s), SegmentDistance(q, r, s),
                       SegmentDistance(r, p, q), SegmentDistance(s, p, q)});
    });
  });
  return best;
}

TEST(Shape2Test, ConvexPairsOverlapExactlyWhenTheirCoresComeWithinReach) {
  std::mt19937 random(29);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  int touching = 0;
  int apart = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    Convex2 shapes[2];
    std::vector<Point> cores[2];
    const float spread = trial % 3 == 0 ? 1000.0f : 4.0f;  // far from the origin too
    const Vec2 origin{unit(random) * spread, unit(random) * spread};
    for (int k = 0; k < 2; ++k) {
      Convex2& shape = shapes[k];
      const int kind = static_cast<int>(unit(random) * 4);  // point, segment, box, rounded box
      const Vec2 centre = origin + Vec2{unit(random) * 4 - 2, unit(random) * 4 - 2};
      const float angle = unit(random) * 6.3f;
      const Vec2 u{std::cos(angle), std::sin(angle)};
      const Vec2 v{-u.y, u.x};
      const float w = 0.1f + unit(random), h = 0.1f + unit(random);
      if (kind == 0) {
        shape.points[0] = centre;
        shape.count = 1;
        shape.radius = 0.05f + unit(random);
      } else if (kind == 1) {
        shape.points[0] = centre - u * w;
        shape.points[1] = centre + u * w;
        shape.count = 2;
        shape.radius = 0.05f + unit(random) * 0.5f;
      } else {
        shape.points[0] = centre - u * w - v * h;
        shape.points[1] = centre + u * w - v * h;
        shape.points[2] = centre + u * w + v * h;
        shape.points[3] = centre - u * w + v * h;
        shape.count = 4;
        shape.radius = kind == 3 ? unit(random) * 0.3f : 0.0f;
      }
      for (int i = 0; i < shape.count; ++i) {
        cores[k].push_back({shape.points[static_cast<std::size_t>(i)].x,
                            shape.points[static_cast<std::size_t>(i)].y});
      }
    }
    const double reach = static_cast<double>(shapes[0].radius) + shapes[1].radius;
    const double distance = CoreDistance(cores[0], cores[1]);
    if (std::abs(distance - reach) < 1e-3 * (1.0 + spread * 1e-2)) continue;  // a hair apart
    Shape2 shape;
    shape.kind = Shape2::Kind::Convex;
    shape.convex = shapes[0];
    shape.Finish();
    const bool expected = distance <= reach;
    (expected ? touching : apart) += 1;
    ASSERT_EQ(Overlaps(shape, shapes[1]), expected)
        << "trial " << trial << ": cores " << distance << " apart, reach " << reach;
  }
  EXPECT_GT(touching, 1000);
  EXPECT_GT(apart, 1000);
}

// Unturned rectangles on a grid, so that touching edges and corners are exact, each built from
// every starting corner and both windings: they overlap exactly when their boxes meet, edges
// and corners included, and as the cores' distance says for a rectangle against a circle.
TEST(Shape2Test, UnturnedRectanglesOverlapExactlyWhenTheirBoxesMeet) {
  const auto rectangle = [](float x0, float y0, float x1, float y1, int start, bool clockwise) {
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    Shape2 shape;
    shape.kind = Shape2::Kind::Convex;
    shape.convex.count = 4;
    for (int i = 0; i < 4; ++i) {
      const int at = clockwise ? (start - i + 4) % 4 : (start + i) % 4;
      shape.convex.points[static_cast<std::size_t>(i)] = corners[at];
    }
    shape.Finish();
    return shape;
  };
  int checked = 0;
  for (int variant = 0; variant < 8; ++variant) {
    const Shape2 fixed = rectangle(0, 0, 2, 2, variant % 4, variant >= 4);
    for (float x = -3; x <= 3; x += 0.5f) {
      for (float y = -3; y <= 3; y += 0.5f) {
        const Shape2 moving = rectangle(x, y, x + 1, y + 1, (variant + 1) % 4, variant < 4);
        const bool meet = x <= 2 && x + 1 >= 0 && y <= 2 && y + 1 >= 0;
        ASSERT_EQ(Overlaps(fixed, moving), meet) << "at " << x << ", " << y;
        ASSERT_EQ(Overlaps(moving, fixed), meet) << "at " << x << ", " << y;
        Shape2 circle;
        circle.kind = Shape2::Kind::Convex;
        circle.convex.count = 1;
        circle.convex.points[0] = {x, y};
        circle.convex.radius = 0.5f;
        circle.Finish();
        const float dx = std::max({0.0f, -x, x - 2}), dy = std::max({0.0f, -y, y - 2});
        ASSERT_EQ(Overlaps(fixed, circle), dx * dx + dy * dy <= 0.25f) << "at " << x << ", " << y;
        ASSERT_EQ(Overlaps(circle, fixed), dx * dx + dy * dy <= 0.25f) << "at " << x << ", " << y;
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, 8 * 13 * 13);

  // Boxes that meet say nothing for a turned or a rounded one.
  Shape2 diamond;
  diamond.kind = Shape2::Kind::Convex;
  diamond.convex.count = 4;
  diamond.convex.points = {Vec2{0, 1}, Vec2{1, 0}, Vec2{2, 1}, Vec2{1, 2}};
  diamond.Finish();
  EXPECT_FALSE(Overlaps(diamond, rectangle(1.6f, 1.6f, 2.6f, 2.6f, 0, false)));
  Shape2 rounded = rectangle(0, 0, 2, 2, 0, false);
  rounded.convex.radius = 0.5f;
  rounded.Finish();
  EXPECT_FALSE(Overlaps(rounded, rectangle(2.4f, 2.4f, 3, 3, 0, false)));
  EXPECT_TRUE(Overlaps(rounded, rectangle(2.3f, 2.3f, 3, 3, 0, false)));
}

}  // namespace
}  // namespace engine::detail
