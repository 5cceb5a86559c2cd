/*
 * Checks the 32-bit colour value from its byte order through conversion to and from the engine's
 * colour types to distance and alpha scaling. Float colours are multiplied by their alpha on the
 * way in, and the way out does not divide by it again, so that round trip does not restore a
 * translucent colour.
 */
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "toolkit/coloring/rgba_color.h"

namespace Zarn::Game::Coloring::Core {
namespace {

TEST(RGBAColorTest, PacksRedHighestAndAlphaLowest) {
  const RGBAColor color(0x12, 0x34, 0x56, 0x78);
  EXPECT_EQ(color.Value(), 0x12345678u);
  EXPECT_EQ(color.R(), 0x12);
  EXPECT_EQ(color.G(), 0x34);
  EXPECT_EQ(color.B(), 0x56);
  EXPECT_EQ(color.A(), 0x78);
  EXPECT_EQ(RGBAColor(0x12345678u), color);
}

TEST(RGBAColorTest, FloatColoursArePremultipliedAndTruncated) {
  struct Case {
    engine::Color color;
    std::uint32_t expected;
  };
  const float nan = std::nanf("");
  // A channel is multiplied by alpha and by 255, cut to an integer and reduced to its low byte;
  // there is no clamping. Green 0.5 at alpha 0.5 gives 63.75, stored as 63.
  const Case cases[] = {
      {{0, 0, 0, 1}, 0x000000FFu},               // opaque black
      {{1, 1, 1, 1}, 0xFFFFFFFFu},               // opaque white
      {{1, 0.5f, 0, 0.5f}, 0x7F3F007Fu},         // R 127, G 63, B 0, A 127
      {{1, 1, 1, 0}, 0x00000000u},               // clear white keeps nothing
      {{2, 0, 0, 1}, 0xFE0000FFu},               // 510 keeps its low 8 bits
      {{-1.0f / 255.0f, 0, 0, 1}, 0xFF0000FFu},  // -1 keeps its low 8 bits
      {{nan, 0, 0, 1}, 0x000000FFu},             // NaN gives 0
      {{1e20f, 0, 0, 1}, 0x000000FFu},           // beyond 32 bits gives 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RGBAColor(c.color).Value(), c.expected)
        << c.color.r << " " << c.color.g << " " << c.color.b << " " << c.color.a;
  }
}

TEST(RGBAColorTest, DistanceConversionsAndBlend) {
  const RGBAColor a(10, 20, 30, 40);
  const RGBAColor b(13, 16, 30, 52);
  // Alpha counts like the other channels: the differences 3, 4, 0 and 12 give 169, with no square
  // root taken.
  EXPECT_EQ(RGBAColor::DistanceSqr(a, b), 9.0f + 16.0f + 0.0f + 144.0f);
  EXPECT_EQ(RGBAColor::DistanceSqr(RGBAColor(0u), RGBAColor(0xFFFFFFFFu)), 4.0f * 255 * 255);

  EXPECT_EQ(a.ToColor32(), engine::Color32(10, 20, 30, 40));
  const engine::Color color = RGBAColor(255, 0, 51, 127).ToColor();
  EXPECT_EQ(color.r, 1.0f);
  EXPECT_EQ(color.g, 0.0f);
  EXPECT_FLOAT_EQ(color.b, 0.2f) << "the premultiplied bytes as they are";
  EXPECT_FLOAT_EQ(color.a, 127.0f / 255.0f);

  EXPECT_EQ(a.Blend(0), RGBAColor(10, 20, 30, 0));
  EXPECT_EQ(a.Blend(255), a);
  // Blend scales alpha alone and rounds down: 25600 / 255 is 100.39, stored as 100.
  EXPECT_EQ(RGBAColor(1, 2, 3, 200).Blend(128), RGBAColor(1, 2, 3, 100)) << "200 * 128 / 255";
}

}  // namespace
}  // namespace Zarn::Game::Coloring::Core
