// Rect, Bounds, Plane, Ray and the colour types.

#include <gtest/gtest.h>

#include <limits>

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/plane.h"
#include "engine/math/ray.h"
#include "engine/math/rect.h"
#include "engine/testing/math_printers.h"

namespace engine {
namespace {

TEST(RectContains, IncludesTheMinimumEdgesAndExcludesTheMaximumOnes) {
  const Rect rect(0, 0, 10, 5);
  struct Case {
    Vec2 point;
    bool inside;
  };
  // With half-open edges, two rectangles placed side by side do not both claim a point on their
  // common edge.
  const Case cases[] = {
      {{0, 0}, true},  {{9.999f, 4.999f}, true}, {{10, 2}, false},
      {{5, 5}, false}, {{-0.001f, 2}, false},    {{5, 2.5f}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rect.Contains(c.point), c.inside) << c.point.x << ", " << c.point.y;

  const Rect inverted(10, 5, -10, -5);  // the same area, from the other corner
  EXPECT_FALSE(inverted.Contains(Vec2(5, 2)));
  // The extra true accepts negative sizes, reading the span from 10 down to 0 as 0 to 10.
  EXPECT_TRUE(inverted.Contains(Vec2(5, 2), true));
  EXPECT_EQ(inverted.Normalized(), rect);
}

TEST(RectOverlaps, TouchingEdgesDoNotOverlap) {
  const Rect rect(0, 0, 10, 10);
  EXPECT_TRUE(rect.Overlaps(Rect(9, 9, 5, 5)));
  // Starts exactly at x = 10 and shares only that edge; the next one spans y from -5 to 0 and
  // shares only y = 0.
  EXPECT_FALSE(rect.Overlaps(Rect(10, 0, 5, 5)));
  EXPECT_FALSE(rect.Overlaps(Rect(0, -5, 5, 5)));
  EXPECT_TRUE(rect.Overlaps(Rect(2, 2, 1, 1)));
  // A width of -4 runs from 12 back to 8, which reaches into the area, but this counts only when
  // inverted sizes are allowed.
  EXPECT_FALSE(rect.Overlaps(Rect(12, 5, -4, 1)));
  EXPECT_TRUE(rect.Overlaps(Rect(12, 5, -4, 1), true));
}

TEST(RectEdges, MovingOneEdgeKeepsTheOtherAndMinMaxRectBuildsFromCorners) {
  Rect rect = Rect::MinMaxRect(1, 2, 5, 10);
  EXPECT_EQ(rect, Rect(1, 2, 4, 8));
  EXPECT_EQ(rect.center(), Vec2(3, 6));
  // xMax stays at 5, so the width grows from 4 to 5. SetYMax below likewise keeps yMin at 2 and
  // cuts the height to 2.
  rect.SetXMin(0);
  EXPECT_EQ(rect, Rect(0, 2, 5, 8));
  rect.SetYMax(4);
  EXPECT_EQ(rect, Rect(0, 2, 5, 2));
  // Moves without resizing: the corner lands at minus half the size, (-2.5, -1).
  rect.SetCenter(Vec2(0, 0));
  EXPECT_EQ(rect, Rect(-2.5f, -1, 5, 2));
}

TEST(BoundsTests, ContainsAndIntersectsIncludeTheFaces) {
  // The second argument is the full size, so the faces lie half of it away from the centre.
  const Bounds box(Vec3(0, 0, 0), Vec3(2, 4, 6));
  EXPECT_EQ(box.min(), Vec3(-1, -2, -3));
  EXPECT_EQ(box.max(), Vec3(1, 2, 3));
  EXPECT_TRUE(box.Contains(Vec3(1, 2, 3)));
  EXPECT_TRUE(box.Contains(Vec3(-1, 0, 0)));
  EXPECT_FALSE(box.Contains(Vec3(1.001f, 0, 0)));
  EXPECT_TRUE(box.Intersects(Bounds(Vec3(2, 0, 0), Vec3(2, 2, 2))));  // shares the face x = 1
  // This box starts at 2.1 - 1 = 1.1, past the face at x = 1.
  EXPECT_FALSE(box.Intersects(Bounds(Vec3(2.1f, 0, 0), Vec3(2, 2, 2))));
}

TEST(BoundsTests, EncapsulateGrowsAndClosestPointClampsIntoTheBox) {
  // A box grown corner by corner from a zero-sized start.
  Bounds box(Vec3(1, 1, 0), Vec3::zero);
  // A zero-sized box is a point, not an empty box: the starting corner (1, 1, 0) still counts, and
  // max x stays 1 because of it.
  box.Encapsulate(Vec3(-1, 3, 0));
  box.Encapsulate(Vec3(0, 0, 2));
  EXPECT_EQ(box.min(), Vec3(-1, 0, 0));
  EXPECT_EQ(box.max(), Vec3(1, 3, 2));
  EXPECT_EQ(box.center, Vec3(0, 1.5f, 1));

  // The added box reaches x = 5 + 1 = 6; on y and z the maximum is already larger.
  box.Encapsulate(Bounds(Vec3(5, 0, 0), Vec3(2, 2, 2)));
  EXPECT_EQ(box.max(), Vec3(6, 3, 2));
  // The amount is added to the whole size, so each face moves out by 1.
  box.Expand(2);
  EXPECT_EQ(box.max(), Vec3(7, 4, 3));

  Bounds unit;
  unit.SetMinMax(Vec3(0, 0, 0), Vec3(1, 1, 1));
  // Each axis is clamped on its own: 5 goes to 1, 0.5 stays and -2 goes to 0.
  EXPECT_EQ(unit.ClosestPoint(Vec3(5, 0.5f, -2)), Vec3(1, 0.5f, 0));
  EXPECT_EQ(unit.ClosestPoint(Vec3(0.2f, 0.3f, 0.4f)), Vec3(0.2f, 0.3f, 0.4f));
  // The nearest point is at x = 1, a distance of 2, so the square is 4.
  EXPECT_FLOAT_EQ(unit.SqrDistance(Vec3(3, 0.5f, 0.5f)), 4.0f);
}

TEST(PlaneRaycast, ReportsHitsInFrontBehindAndParallel) {
  // The normal comes first, then any point on the plane.
  const Plane ground(Vec3(0, 2, 0), Vec3(0, 1, 0));  // y = 1, normal normalised to up
  EXPECT_EQ(ground.normal, Vec3::up);
  EXPECT_FLOAT_EQ(ground.GetDistanceToPoint(Vec3(5, 4, 5)), 3.0f);
  EXPECT_EQ(ground.ClosestPointOnPlane(Vec3(5, 4, 5)), Vec3(5, 1, 5));

  float enter = -1;
  EXPECT_TRUE(ground.Raycast(Ray(Vec3(0, 5, 0), Vec3(0, -2, 0)), enter));
  // A distance, not a multiple of the vector passed in: Ray normalises (0, -2, 0), so the way from
  // y = 5 to y = 1 counts as 4.
  EXPECT_FLOAT_EQ(enter, 4.0f);
  EXPECT_FALSE(ground.Raycast(Ray(Vec3(0, 5, 0), Vec3::up), enter));
  // A false result still writes enter, so callers have to look at the return value before using
  // the distance.
  EXPECT_FLOAT_EQ(enter, -4.0f);  // the hit behind is still measured
  EXPECT_FALSE(ground.Raycast(Ray(Vec3(0, 5, 0), Vec3::right), enter));
  // A parallel ray never meets the plane; 0 replaces the -4 left by the previous call.
  EXPECT_EQ(enter, 0.0f);

  EXPECT_EQ(Ray(Vec3::zero, Vec3(0, 0, 3)).GetPoint(2), Vec3(0, 0, 2));
  EXPECT_EQ(Ray2D(Vec2::zero, Vec2(4, 0)).GetPoint(1.5f), Vec2(1.5f, 0));
}

TEST(ColorConversion, FloatToByteClampsThenRoundsHalvesToEven) {
  struct Case {
    float channel;
    std::uint8_t byte;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Clamping comes before scaling by 255, so out-of-range channels end at 0 or 255 and do not wrap
  // around. NaN maps to 0.
  const Case cases[] = {
      {0.0f, 0},     {1.0f, 255}, {-1.0f, 0},
      {2.0f, 255},   {nan, 0},    {0.5f, 128},  // 127.5 goes to the even 128
      {0.498f, 127},                            // 126.99
      {0.002f, 1},                              // 0.51
      {0.001f, 0},                              // 0.255
  };
  for (const Case& c : cases) EXPECT_EQ(Color32::ToByte(c.channel), c.byte) << c.channel;

  // 0.5 * 255 = 127.5 rounds to 128, and 0.25 * 255 = 63.75 rounds to 64.
  EXPECT_EQ(Color32(Color(1, 0.5f, 0, 0.25f)), Color32(255, 128, 0, 64));
  EXPECT_EQ(Color(Color32(255, 0, 51, 255)), Color(1, 0, 0.2f, 1));
}

TEST(ColorArithmetic, LerpClampsAndProductsAreComponentWise) {
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 3.0f), Color::white);
  // Nothing is clipped to 1 here: the result goes to twice the end colour in all four channels,
  // alpha included.
  EXPECT_EQ(Color::LerpUnclamped(Color::clear, Color(1, 1, 1, 1), 2.0f), Color(2, 2, 2, 2));
  EXPECT_EQ(Color(1, 0.5f, 0.2f, 1) * Color(0.5f, 0.5f, 1, 0.5f), Color(0.5f, 0.25f, 0.2f, 0.5f));
  // Scaling by a number affects alpha as well; to change alpha alone, use WithAlpha as below.
  EXPECT_EQ(Color::white * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(Color::red.WithAlpha(0), Color(1, 0, 0, 0));
}

}  // namespace
}  // namespace engine
