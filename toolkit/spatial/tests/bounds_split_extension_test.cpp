/*
 * Checks the halves against centres and sizes worked out by hand, first for each axis alone, then
 * for the axis LongAxisSplit chooses. The numbers used are exact in float, so the boxes can be
 * compared for equality.
 */
#include <gtest/gtest.h>

#include "toolkit/spatial/bounds_split_extension.h"

namespace Zarn::Splines::Core::Frustum {
namespace {

using engine::Bounds;
using engine::Vec3;

TEST(BoundsSplitExtension, HalvesTouchAtTheCentreWithThePositiveHalfFirst) {
  const Bounds box(Vec3(10, 20, 30), Vec3(8, 4, 2));
  Bounds half0;
  Bounds half1;
  BoundsSplitExtension::SplitX(box, half0, half1);
  EXPECT_EQ(half0, Bounds(Vec3(12, 20, 30), Vec3(4, 4, 2)));
  EXPECT_EQ(half1, Bounds(Vec3(8, 20, 30), Vec3(4, 4, 2)));
  BoundsSplitExtension::SplitY(box, half0, half1);
  EXPECT_EQ(half0, Bounds(Vec3(10, 21, 30), Vec3(8, 2, 2)));
  EXPECT_EQ(half1, Bounds(Vec3(10, 19, 30), Vec3(8, 2, 2)));
  BoundsSplitExtension::SplitZ(box, half0, half1);
  EXPECT_EQ(half0, Bounds(Vec3(10, 20, 30.5f), Vec3(8, 4, 1)));
  EXPECT_EQ(half1, Bounds(Vec3(10, 20, 29.5f), Vec3(8, 4, 1)));
}

TEST(BoundsSplitExtension, LongAxisSplitGivesTiesToYOverXAndToZOverBoth) {
  struct Case {
    Vec3 size;
    int axis;
  };
  // Axis 0 is x, 1 is y and 2 is z. For 2 x 1 x 2, x is not strictly longer than z and y is
  // shorter than x, so the choice falls through to z.
  const Case cases[] = {
      {{2, 1, 1}, 0}, {{1, 2, 1}, 1}, {{1, 1, 2}, 2}, {{2, 2, 1}, 1},
      {{2, 1, 2}, 2}, {{1, 2, 2}, 2}, {{1, 1, 1}, 2}, {{3, 2, 2}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.size.x << " x " << c.size.y << " x " << c.size.z);
    Bounds half0;
    Bounds half1;
    BoundsSplitExtension::LongAxisSplit(Bounds(Vec3::zero, c.size), half0, half1);
    Vec3 expectedSize = c.size;
    expectedSize[c.axis] *= 0.5f;
    Vec3 expectedCentre = Vec3::zero;
    // A side of 3 gives centres at 0.75 and -0.75 with sides of 1.5.
    expectedCentre[c.axis] = c.size[c.axis] * 0.25f;
    EXPECT_EQ(half0, Bounds(expectedCentre, expectedSize));
    EXPECT_EQ(half1, Bounds(-expectedCentre, expectedSize));
  }
}

}  // namespace
}  // namespace Zarn::Splines::Core::Frustum
