/*
 * Checks packing colours into 32 bits and back, hex text, alpha helpers and random variation. The
 * random tests work on a global stream: they copy it or seed a twin, then replay the same draws to
 * predict the outcome. This pins down both the number and the order of draws, so changing either
 * in RandVariate breaks them.
 */
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "framework/services/core/color_extension.h"
#include "random_fixture.h"

namespace Zarn::Core {
namespace {

using namespace ColorExtension;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// Each argument must lie in 0..255 because nothing is masked. For example, (51, 102, 0, 255) gives
// 0xFF006633.
std::uint32_t Bytes(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return r | (g << 8) | (b << 16) | (a << 24);
}

TEST(ColorExtensionTest, BytesAreClampedThenTruncatedWithRedLowest) {
  struct Case {
    engine::Color color;
    std::uint32_t expected;
  };
  // In the last case 0.999 * 255 is about 254.7 and gives 254, and 0.0039 * 255 is about 0.99 and
  // gives 0.
  const Case cases[] = {
      {{1, 0, 0, 1}, Bytes(255, 0, 0, 255)},
      {{0.5f, -1, 2, nan}, Bytes(127, 0, 255, 0)},  // 0.5 gives 127, not 128; NaN gives 0
      {{0.999f, 1.0f / 255.0f, 0.0039f, 0}, Bytes(254, 1, 0, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUInt32(c.color), c.expected);
  }
}

TEST(ColorExtensionTest, ToColorReadsTheSameLayoutBack) {
  const engine::Color red = ToColor(ToUInt32({1, 0, 0, 1}));
  EXPECT_EQ(red.r, 1.0f);
  EXPECT_EQ(red.g, 0.0f);
  EXPECT_EQ(red.b, 0.0f);
  EXPECT_EQ(red.a, 1.0f);
  const engine::Color mixed = ToColor(Bytes(51, 102, 0, 255));
  EXPECT_FLOAT_EQ(mixed.r, 0.2f);
  EXPECT_FLOAT_EQ(mixed.g, 0.4f);
}

TEST(ColorExtensionTest, HexIsUpperCaseWithoutAlpha) {
  EXPECT_EQ(ToRGBHex({0, 0, 1, 0.2f}), "#0000FF");
  EXPECT_EQ(ToRGBHex({1, 0.5f, 0, 0}), "#FF7F00");
  // 0.7 * 255 is about 178.5, cut to 178 or B2; 0.1 * 255 is about 25.5, cut to 25 or hex 19.
  EXPECT_EQ(ToRGBHex({0.7f, 0.1f, nan, 1}), "#B21900");
}

TEST(ColorExtensionTest, AlphaHelpers) {
  const engine::Color c = WithAlpha({0.1f, 0.2f, 0.3f, 0.4f}, 0.9f);
  EXPECT_EQ(c.a, 0.9f);
  EXPECT_EQ(c.b, 0.3f);
  // The alpha is scaled, not replaced: 0.4 times 0.5 is 0.2.
  EXPECT_FLOAT_EQ(Blend({0.1f, 0.2f, 0.3f, 0.4f}, 0.5f).a, 0.2f);
}

using RandVariateTest = RandomTest;

TEST_F(RandVariateTest, ZeroAmountKeepsTheColourOpaqueAndStillDrawsThrice) {
  const engine::Color inputs[] = {
      {0.8f, 0.3f, 0.1f, 0}, {0.2f, 0.6f, 0.9f, 0.5f}, {0.5f, 0.5f, 0.5f, 0}, {1, 0, 1, 1}};
  for (const engine::Color input : inputs) {
    // A copy, so drawing from it leaves the global stream alone. After three draws it must give
    // the same next number as the global stream does.
    engine::RandomStream before = Global();
    const engine::Color out = RandVariate(input, {0, 0, 0});
    EXPECT_NEAR(out.r, input.r, 1e-5f);
    EXPECT_NEAR(out.g, input.g, 1e-5f);
    EXPECT_NEAR(out.b, input.b, 1e-5f);
    EXPECT_EQ(out.a, 1.0f);
    before.Value();
    before.Value();
    before.Value();
    EXPECT_EQ(before.NextUInt(), engine::RandomStream(Global()).NextUInt());
  }
}

TEST_F(RandVariateTest, OffsetsFollowTheDrawsInHueSaturationValueOrder) {
  // Pure red is hue 0, saturation 1, value 1. The replay tells which three values come.
  Global().Seed(11);
  engine::RandomStream replay(11);
  const float r1 = replay.Value();
  const float r2 = replay.Value();
  const float r3 = replay.Value();
  // The factor 1 - 2 * r turns a draw of 0.25 into 0.5, an offset of 0.025 here. A negative hue is
  // clamped to 0, not wrapped round the colour circle.
  const float hue = std::clamp(0.0f + 0.05f * (1 - 2 * r1), 0.0f, 1.0f);
  const float saturation = std::clamp(1.0f + 0.2f * (1 - 2 * r2), 0.0f, 1.0f);
  const float value = std::clamp(1.0f + 0.05f * (1 - 2 * r3), 0.0f, 1.0f);

  const engine::Color out = RandVariate({1, 0, 0, 1}, {0.05f, 0.2f, 0.05f});
  // Back from HSV: the largest channel is the value, the smallest value * (1 - saturation);
  // a hue below 1/6 puts red first and green rising with it.
  EXPECT_NEAR(out.r, value, 1e-5f);
  EXPECT_NEAR(out.b, value * (1 - saturation), 1e-5f);
  EXPECT_NEAR(out.g, value * (1 - saturation * (1 - hue * 6)), 1e-5f);
}

}  // namespace
}  // namespace Zarn::Core
