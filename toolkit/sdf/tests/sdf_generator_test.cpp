/*
 * Checks the distance field at two levels: the passes of SdfImage on small hand-made grids, and
 * the finished alpha from ZarnSdfGenerator. Several tests set gradients or offsets by hand and run
 * a single pass, so that its arithmetic can be checked alone. The expected alphas follow one rule:
 * 0.5 on the outline, rising to 1 at the inside limit and falling to 0 at the outside limit.
 */
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/sdf/sdf_image.h"
#include "toolkit/sdf/zarn_sdf_generator.h"

namespace Zarn::Fx::Sprites::SdfPipeline {
namespace {

using engine::Color;

// Columns 0 .. 7 opaque colours, 8 .. 15 fully transparent, 3 rows.
RGBAImage HalfOpaque() {
  // Red depends on the row and blue on the column, so a pixel copied to the wrong place would show
  // in the colour checks.
  RGBAImage image(16, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 16; ++x) {
      image(x, y) = Color(0.1f * static_cast<float>(y), 0.5f, static_cast<float>(x) / 16.0f,
                          x < 8 ? 1.0f : 0.0f);
    }
  }
  return image;
}

RGBAImage Uniform(int width, int height, float alpha) {
  RGBAImage image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image(x, y) = Color(0.3f, 0.6f, 0.9f, alpha);
  }
  return image;
}

TEST(SdfGeneratorTest, AStraightEdgeRampsByTheDistanceOnBothSides) {
  const RGBAImage source = HalfOpaque();
  SdfImage inside(source, true);
  inside.ComputeEdgeGradients();
  inside.GenerateDistanceTransform();
  inside.PostProcess(1.0f);
  SdfImage outside(source, false);
  outside.ComputeEdgeGradients();
  outside.GenerateDistanceTransform();
  outside.PostProcess(1.0f);
  for (int y = 0; y < 3; ++y) {
    // The outline runs between columns 7 and 8, at 7.5 when measured in pixel centres. Column 7 is
    // one step from the edge pixel in column 8, whose full coverage takes off 0.5.
    for (int x = 0; x < 8; ++x) EXPECT_FLOAT_EQ(inside(x, y).distance, 7.5f - x) << x << ", " << y;
    for (int x = 8; x < 16; ++x) {
      EXPECT_FLOAT_EQ(outside(x, y).distance, x - 7.5f) << x << ", " << y;
    }
  }

  const RGBAImage result = ZarnSdfGenerator::Generate(source, 4, 4, 1);
  // Column 4 lies 3.5 deep, giving 0.5 + 0.5 * 3.5 / 4 = 0.9375, while column 3 at 4.5 is past the
  // limit and stays at 1. Column 8 gives 0.5 - 0.5 * 0.5 / 4 = 0.4375.
  const float expected[] = {1,       1,       1,       1,       0.9375f, 0.8125f, 0.6875f, 0.5625f,
                            0.4375f, 0.3125f, 0.1875f, 0.0625f, 0,       0,       0,       0};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 16; ++x) {
      EXPECT_FLOAT_EQ(result(x, y).a, expected[x]) << x << ", " << y;
      EXPECT_EQ(result(x, y).r, source(x, y).r);
      EXPECT_EQ(result(x, y).b, source(x, y).b);
    }
  }
  EXPECT_EQ(source(0, 0).a, 1.0f) << "the source is not changed";
}

TEST(SdfGeneratorTest, OpaqueAndTransparentPicturesStayWhatTheyAre) {
  const RGBAImage opaque = ZarnSdfGenerator::Generate(Uniform(5, 4, 1.0f), 32, 32, 32);
  const RGBAImage clear = ZarnSdfGenerator::Generate(Uniform(5, 4, 0.0f), 32, 32, 32);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(opaque(x, y).a, 1.0f);
      EXPECT_EQ(clear(x, y).a, 0.0f);
      EXPECT_FLOAT_EQ(opaque(x, y).g, 0.6f);
    }
  }
  // Inverting an opaque picture leaves alpha 0 everywhere, so no candidate is accepted and the
  // starting value survives exactly.
  SdfImage far(Uniform(5, 4, 1.0f), true);
  far.GenerateDistanceTransform();
  EXPECT_EQ(far(2, 2).distance, 1000000.0f) << "no edge anywhere";
}

TEST(SdfGeneratorTest, DistancesBelowOneCountAsOne) {
  const RGBAImage source = HalfOpaque();
  const RGBAImage ones = ZarnSdfGenerator::Generate(source, 1, 1, 1);
  // The generator raises all three limits to at least 1, so these calls have to match pixel for
  // pixel.
  EXPECT_EQ(ZarnSdfGenerator::Generate(source, 0, -3, -7).GetPixels(), ones.GetPixels());
  // Column 7 is 0.5 deep: 0.5 + 0.5 * 0.5 = 0.75. Column 6 at 1.5 is already past the limit of 1.
  EXPECT_FLOAT_EQ(ones(7, 1).a, 0.75f);
  EXPECT_FLOAT_EQ(ones(6, 1).a, 1.0f);
}

TEST(SdfGeneratorTest, PartlyCoveredPixelsSitOnTheOutlineBySubPixelDistance) {
  struct Case {
    float gx, gy, alpha, distance;
    const char* what;
  };
  const float diagonal = std::sqrt(0.5f);
  // Gradient, alpha and expected distance; together the rows reach the axis-aligned shortcut and
  // all three branches of EdgeDelta. At 45 degrees the corner area is 0.5, so 0.1 falls in the
  // first branch and 0.95 in the last.
  const Case cases[] = {
      {1, 0, 0.5f, 0.0f, "half covered by a vertical edge"},
      {1, 0, 0.25f, 0.25f, "axis-aligned, a quarter covered"},
      {diagonal, diagonal, 0.1f, diagonal - std::sqrt(0.1f), "45 degrees, a corner covered"},
      {diagonal, diagonal, 0.95f, -diagonal + std::sqrt(0.05f), "45 degrees, a corner left"},
      {0.6f, 0.8f, 0.5f, 0.0f, "the edge crossing the middle"},
      {0.6f, 0.8f, 0.45f, 0.05f * 0.8f, "the edge crossing, linear in alpha"},
  };
  for (const Case& c : cases) {
    RGBAImage image(1, 1);
    image(0, 0) = Color(0, 0, 0, c.alpha);
    SdfImage sdf(image, false);
    // A single pixel has no neighbours to derive a gradient from, so it is set directly and the
    // distance is the sub-pixel offset alone.
    sdf(0, 0).gradient = {c.gx, c.gy};
    sdf.GenerateDistanceTransform();
    EXPECT_NEAR(sdf(0, 0).distance, c.distance, 1e-6f) << c.what;
  }
}

TEST(SdfGeneratorTest, EqualCandidatesKeepTheOffsetFoundFirst) {
  // Edge pixels left of and below (1, 1), both at distance 0.5 from it.
  RGBAImage image(3, 3);
  image(0, 1) = Color(0, 0, 0, 1);
  image(1, 0) = Color(0, 0, 0, 1);
  SdfImage sdf(image, false);
  sdf.GenerateDistanceTransform();
  EXPECT_FLOAT_EQ(sdf(1, 1).distance, 0.5f);
  // The neighbour at (1, 0) offers 0.5 as well, but a candidate has to be strictly smaller to
  // replace the first.
  EXPECT_EQ(sdf(1, 1).dX, 1) << "from the left neighbour, tried first";
  EXPECT_EQ(sdf(1, 1).dY, 0);
}

TEST(SdfGeneratorTest, PostProcessMovesNearDistancesOntoTheEdgeLine) {
  RGBAImage image(2, 2);
  image(0, 0) = Color(0, 0, 0, 0.8f);
  SdfImage sdf(image, false);
  SdfPixel& edge = sdf(0, 0);
  edge.gradient = {std::sqrt(0.5f), std::sqrt(0.5f)};
  SdfPixel& p = sdf(1, 1);
  // Makes (0, 0) the edge pixel of p, as the sweeps would. The distance of 5 is deliberately
  // wrong, so any refinement is visible.
  p.dX = 1;
  p.dY = 1;
  p.distance = 5.0f;
  sdf.PostProcess(5.0f);
  EXPECT_EQ(p.distance, 5.0f) << "not below the limit";
  sdf.PostProcess(6.0f);
  // The edge crosses (0, 0) at df (about -0.26) along the diagonal, so p is that much further.
  const float df = -std::sqrt(0.5f) + std::sqrt(0.2f);
  // With df at -0.26, u and v are both 0.184, within half a pixel, and the distance becomes 1.184
  // * sqrt(2), about 1.67.
  EXPECT_NEAR(p.distance, std::sqrt(2.0f) * (1.0f - std::sqrt(0.5f) * df), 1e-5f);

  p.distance = 5.0f;
  // Both components are below Eps, which counts as having no direction.
  edge.gradient = {0.0005f, 0.0f};
  sdf.PostProcess(6.0f);
  EXPECT_EQ(p.distance, 5.0f) << "an edge pixel without a gradient refines nothing";
}

TEST(SdfGeneratorTest, PicturesOnePixelWideSkipNeighboursOutsideTheGrid) {
  RGBAImage column(1, 4);
  column(0, 0) = Color(1, 1, 1, 1);
  SdfImage sdf(column, false);
  sdf.ComputeEdgeGradients();
  sdf.GenerateDistanceTransform();
  EXPECT_FLOAT_EQ(sdf(0, 1).distance, 0.5f);
  EXPECT_FLOAT_EQ(sdf(0, 3).distance, 2.5f);

  const RGBAImage result = ZarnSdfGenerator::Generate(column, 4, 4, 4);
  // The opaque end pixel is 0.5 deep, and 0.5 / 4 is 0.125. Its edge lies at higher y, so the
  // value arrives with the second sweep.
  EXPECT_FLOAT_EQ(result(0, 0).a, 0.5f + 0.5f * 0.125f);
  EXPECT_FLOAT_EQ(result(0, 2).a, 0.5f - 0.5f * (1.5f / 4.0f));
  // Pictures without columns or without rows have to pass through too, keeping their width.
  for (const auto& [w, h] : {std::pair{1, 1}, std::pair{0, 3}, std::pair{3, 0}, std::pair{2, 5}}) {
    EXPECT_EQ(ZarnSdfGenerator::Generate(Uniform(w, h, 0.5f), 2, 2, 2).width(), w);
  }
  // Unchecked, (1, 0) would give index 1 in this one-wide grid and silently return the pixel at
  // (0, 1).
  EXPECT_THROW(sdf(1, 0), std::out_of_range);
}

}  // namespace
}  // namespace Zarn::Fx::Sprites::SdfPipeline
