/*
 * Pins down the numeric behaviour of the scalar helpers: rounding, saturation, tolerance,
 * interpolation, angle wrapping and small integer utilities. Several tests run a table of cases
 * through a loop and stream the input into the failure message, so a new edge case often needs
 * just another row. SmoothDamp is the one helper here that carries state between calls, through
 * the velocity variable the test owns.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(MathfRounding, HalvesGoToTheEvenNeighbour) {
  struct Case {
    float value;
    float rounded;
  };
  // Besides the exact halves, the table holds the floats right next to 2.5 and the one just below
  // 0.5, which adding 0.5 and flooring would wrongly turn into 1. 8388607.5 is the largest float
  // with a fractional part; its even neighbour is 8388608.
  const Case cases[] = {
      {0.5f, 0.0f},
      {1.5f, 2.0f},
      {2.5f, 2.0f},
      {3.5f, 4.0f},
      {-0.5f, 0.0f},
      {-1.5f, -2.0f},
      {-2.5f, -2.0f},
      {2.4999998f, 2.0f},
      {2.5000002f, 3.0f},
      {-2.5000002f, -3.0f},
      {0.49999997f, 0.0f},
      {16777216.0f, 16777216.0f},
      {8388607.5f, 8388608.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::RoundToEven(c.value), c.rounded) << c.value;
    EXPECT_EQ(Mathf::RoundToInt(c.value), static_cast<int>(c.rounded)) << c.value;
  }
}

TEST(MathfRounding, IntConversionsSaturateAndMapNanToZero) {
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(Mathf::RoundToInt(nan), 0);
  // 3e9 is beyond the range of a 32-bit int, where a plain cast would be undefined behaviour.
  EXPECT_EQ(Mathf::RoundToInt(3e9f), kMax);
  EXPECT_EQ(Mathf::RoundToInt(-3e9f), kMin);
  EXPECT_EQ(Mathf::FloorToInt(Mathf::Infinity), kMax);
  EXPECT_EQ(Mathf::CeilToInt(Mathf::NegativeInfinity), kMin);
  // A truncating cast would give 0 here, so this tells flooring apart from truncation.
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::CeilToInt(0.0001f), 1);
}

TEST(MathfApproximately, ToleranceIsRelativeWithATinyFloorNearZero) {
  struct Case {
    float a;
    float b;
    bool equal;
  };
  // Near zero the literals become multiples of the smallest positive float, about 1.4e-45: 1e-44
  // is 7 of them and passes, 1.2e-44 is 9 and does not.
  const Case cases[] = {
      {1.0f, 1.0f + 1e-7f, true}, {1.0f, 1.00001f, false},
      {1e6f, 1e6f + 0.5f, true},                         // tolerance 1e-6 * 1e6 = 1
      {1e6f, 1e6f + 2.0f, false}, {0.0f, 1e-45f, true},  // within 8 * Epsilon
      {0.0f, 1e-44f, true},       {0.0f, 1.2e-44f, false},
      {0.0f, 1e-7f, false},       {-0.0f, 0.0f, true},
  };
  // Both argument orders are tried, because the tolerance must not depend on which value comes
  // first.
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.equal) << c.b << " vs " << c.a;
  }
}

TEST(MathfInterpolation, LerpClampsAndLerpUnclampedDoesNot) {
  EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
  EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
  EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 0.25f), 2.5f);
  EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, -1.0f), 0.0f);

  // 5 lies (5 - 2) / (4 - 2) = 1.5 of the way along, which is clamped to 1.
  EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 5.0f), 1.0f);
  EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
  EXPECT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 7.0f), 0.0f);  // equal bounds do not divide by zero
}

TEST(MathfInterpolation, ClampToleratesReversedBounds) {
  // The first test wins: below min gives min, anything else above max gives max.
  EXPECT_EQ(Mathf::Clamp(3.0f, 4.0f, 2.0f), 4.0f);
  EXPECT_EQ(Mathf::Clamp(5.0f, 4.0f, 2.0f), 2.0f);
  EXPECT_EQ(Mathf::Clamp(7, 1, 5), 5);
  EXPECT_EQ(Mathf::Clamp01(-0.1f), 0.0f);
}

TEST(MathfInterpolation, MoveTowardsStopsOnTheTarget) {
  EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
  // A full step would reach 12, so the result has to stop at 10 exactly.
  EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, -1.0f), -1.0f);  // negative delta moves away
}

TEST(MathfInterpolation, SmoothDampApproachesWithoutOvershoot) {
  float velocity = 0.0f;
  float value = 0.0f;
  float previous = value;
  for (int frame = 0; frame < 200; ++frame) {
    value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
    // Asserts rather than expects, so the loop ends at the first frame that overshoots or moves
    // backwards. The 200 frames cover about 3.3 seconds, some 11 times the smoothing time, which
    // leaves almost no gap at the end.
    ASSERT_LE(value, 10.0f);
    ASSERT_GE(value, previous);
    previous = value;
  }
  EXPECT_NEAR(value, 10.0f, 1e-3f);

  // maxSpeed limits how far one step may go.
  velocity = 0.0f;
  // The gap of 100 is cut to maxSpeed * smoothTime = 1, so the step comes out near 0.017, well
  // under maxSpeed * deltaTime = 0.1.
  const float limited = Mathf::SmoothDamp(0.0f, 100.0f, velocity, 1.0f, 1.0f, 0.1f);
  EXPECT_LT(limited, 0.1f);
}

TEST(MathfAngles, WrapAndShortestDifferences) {
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
  EXPECT_FLOAT_EQ(Mathf::Repeat(7.5f, 2.5f), 0.0f);
  // PingPong climbs to 3 and comes back with a period of 6: 4 reads as 2, and 7 reads as 1.
  EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 3.0f), 2.0f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(7.0f, 3.0f), 1.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
  // Half a turn is the ambiguous case: 540 leaves 180, which stays positive.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 540.0f), 180.0f);
  // The short way from 350 to 10 is +20, and the result is not wrapped, hence 360. In the next
  // case t is clamped to 1, giving 350 + 20 = 370.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 2.0f), 370.0f);
}

TEST(MathfMisc, SignPowersAndLists) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);

  struct Case {
    int value;
    int next;
  };
  const Case cases[] = {
      {-5, 0},           {0, 0}, {1, 1}, {2, 2}, {3, 4}, {1000, 1024}, {1 << 30, 1 << 30},
      {(1 << 30) + 1, 0}};
  for (const Case& c : cases) EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next) << c.value;
  EXPECT_TRUE(Mathf::IsPowerOfTwo(64));
  EXPECT_FALSE(Mathf::IsPowerOfTwo(0));

  // The element type of the list selects the float or the int overload. The empty span shows the
  // value-initialised result, 0.
  EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
  EXPECT_EQ(Mathf::Max({3, 7, 2}), 7);
  EXPECT_EQ(Mathf::Max(std::span<const int>()), 0);
}

}  // namespace
}  // namespace engine
