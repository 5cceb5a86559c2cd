/*
 * Samples noise at closely spaced points to check its range and smoothness, and checks that the
 * index variant stays within a given count.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "framework/services/core/noise.h"

namespace Zarn::Core {
namespace {

TEST(NoiseTest, DefaultsStayInTheirRangeAndVarySmoothly) {
  const Noise noise;
  float previous = noise.GetNoiseValue(0.0f);
  bool varied = false;
  for (int i = 0; i <= 2000; ++i) {
    // Runs from -10 to 10 in steps of 0.01, so negative input is covered too.
    const float u = static_cast<float>(i) * 0.01f - 10.0f;
    const float value = noise.GetNoiseValue(u);
    EXPECT_GE(value, 0.9f);
    EXPECT_LE(value, 1.1f);
    // At the first step `previous` still holds the value at 0, which is no neighbour of -10.
    if (i > 0) {
      EXPECT_LT(std::fabs(value - previous), 0.01f) << "at " << u;
      varied = varied || value != previous;
    }
    previous = value;
  }
  // A constant would pass the range and smoothness checks, so some change is required.
  EXPECT_TRUE(varied);
}

TEST(NoiseIndexTest, IndexStaysInBoundsAndCountEdgeCases) {
  const NoiseIndex index;
  for (int i = 0; i < 500; ++i) {
    const float u = static_cast<float>(i) * 0.137f;
    EXPECT_EQ(index.GetNoiseValue(u, 1), 0);
    const int picked = index.GetNoiseValue(u, 5);
    EXPECT_GE(picked, 0);
    EXPECT_LE(picked, 4);
    EXPECT_EQ(NoiseIndex::GetNoiseValue(u, 1.0f, 5), picked);
  }
  // With no items there is no valid index, and 0 would look like one.
  EXPECT_EQ(index.GetNoiseValue(3.3f, 0), -1);
}

}  // namespace
}  // namespace Zarn::Core
