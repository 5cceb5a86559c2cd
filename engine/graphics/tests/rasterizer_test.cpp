/*
 * Drives the rasterizer directly, drawing into byte vectors that each test owns, with no camera or
 * scene between. The coverage tests turn colour writes off and let each covered fragment add one
 * to the stencil, which makes the stencil a count of how often a pixel was drawn. The worker test
 * paints one list of draws twice, in one pass and in parallel, and compares the bytes. Blending is
 * checked on plain colours without a target. The vertex, index and pixel vectors must outlive the
 * Draw call that uses them and not be resized before it.
 */
#include "engine/graphics/rasterizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/graphics/texture2d.h"
#include "engine/runtime/workers.h"
#include "engine/testing/test_engine.h"

namespace engine::test {
namespace {

using RasterizerTest = engine::testing::TestEngine;

// Reads neither input, so the coverage tests can pass a material view with no slots.
Color White(const FragIn&, const MaterialView&) { return Color::white; }

Color Textured(const FragIn& in, const MaterialView& material) {
  return material.Sample(0, in.uv) * in.color;
}

// A deterministic stream of numbers in [0, 1).
struct Lcg {
  std::uint32_t state;
  float Next() {
    // Unsigned arithmetic wraps modulo 2^32, so a seed gives the same stream on every platform.
    state = state * 1664525u + 1013904223u;
    // Keeps the top 24 bits, which a float holds exactly, so the result stays below 1. With all 32
    // bits the largest states would round up to 1, and a use such as Next() * 3 could then reach
    // 3.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
};

TEST_F(RasterizerTest, TrianglesSharingEdgesCoverEveryPixelExactlyOnce) {
  // A lattice over the whole target with its inner points moved about; some land exactly on
  // pixel centres and pixel edges, where only the fill rule decides. Every cell is two
  // triangles, wound one way or the other.
  constexpr int kWidth = 40;
  constexpr int kHeight = 30;
  constexpr int kCells = 6;
  Lcg random{7};
  std::vector<RasterVertex> vertices;
  for (int j = 0; j <= kCells; ++j) {
    for (int i = 0; i <= kCells; ++i) {
      float x = static_cast<float>(kWidth) * static_cast<float>(i) / kCells;
      float y = static_cast<float>(kHeight) * static_cast<float>(j) / kCells;
      // Points on the border stay where they are, so the lattice fills the target exactly and no
      // pixel is left out by the geometry itself.
      if (i > 0 && i < kCells && j > 0 && j < kCells) {
        const int kind = static_cast<int>(random.Next() * 3);
        const float dx = random.Next() * 4 - 2;
        const float dy = random.Next() * 4 - 2;
        // Kind 0 lands on a pixel centre, kind 1 on a pixel edge and kind 2 anywhere: a moved x of
        // 7.8 becomes 7.5, 7 or stays 7.8. The two axes share the kind.
        x = kind == 0 ? std::floor(x + dx) + 0.5f : (kind == 1 ? std::floor(x + dx) : x + dx);
        y = kind == 0 ? std::floor(y + dy) + 0.5f : (kind == 1 ? std::floor(y + dy) : y + dy);
      }
      vertices.push_back({{x, y}, {}, Color::white});
    }
  }
  std::vector<std::uint32_t> indices;
  // Points are stored row by row with kCells + 1 = 7 in each, so at(1, 2) is 2 * 7 + 1 = 15.
  const auto at = [](int i, int j) { return static_cast<std::uint32_t>(j * (kCells + 1) + i); };
  for (int j = 0; j < kCells; ++j) {
    for (int i = 0; i < kCells; ++i) {
      const bool flip = random.Next() < 0.5f;
      const std::uint32_t a = at(i, j), b = at(i + 1, j), c = at(i, j + 1), d = at(i + 1, j + 1);
      if (flip) {
        // Splits the cell along b-c with both triangles clockwise (y up); the other branch splits
        // along a-d, counter-clockwise. Both windings have to be drawn for the counts to come out.
        indices.insert(indices.end(), {a, c, b, b, c, d});
      } else {
        indices.insert(indices.end(), {a, b, d, a, d, c});
      }
    }
  }
  std::vector<std::uint8_t> color(kWidth * kHeight * 4, 0);
  std::vector<std::uint8_t> stencil(kWidth * kHeight, 0);
  RasterTarget target{color.data(), stencil.data(), kWidth, kHeight, TextureFormat::ARGB32};
  MaterialView view;
  RasterDraw draw;
  draw.vertices = vertices;
  draw.indices = indices;
  draw.fragment = &White;
  draw.material = &view;
  draw.colorWrite = false;
  // Counts the coverage: a gap between triangles leaves 0 and an overlap gives 2, so only 1 is
  // right.
  draw.stencil.pass = StencilOp::IncrementSaturate;
  Rasterizer::Draw(target, std::span<const RasterDraw>(&draw, 1));
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      ASSERT_EQ(stencil[static_cast<std::size_t>(y * kWidth + x)], 1) << x << ", " << y;
    }
  }
  EXPECT_EQ(color, std::vector<std::uint8_t>(color.size(), 0)) << "colour writes were off";
}

TEST_F(RasterizerTest, CentresOnAnEdgeBelongToTheLeftAndTopEdgesOnly) {
  // A 2 x 2 pixel square from (1, 1) to (3, 3): centres at 1.5 and 2.5 are inside; a square
  // whose edges pass through centres (0.5 .. 2.5) keeps those on its left and top edges.
  std::vector<std::uint8_t> stencil(16, 0);
  std::vector<std::uint8_t> color(16 * 4, 0);
  RasterTarget target{color.data(), stencil.data(), 4, 4, TextureFormat::ARGB32};
  const RasterVertex square[4] = {{{0.5f, 0.5f}, {}, {}},
                                  {{2.5f, 0.5f}, {}, {}},
                                  {{0.5f, 2.5f}, {}, {}},
                                  {{2.5f, 2.5f}, {}, {}}};
  // The shared diagonal, from (2.5, 0.5) to (0.5, 2.5), runs through the centre (1.5, 1.5). That
  // pixel must still be counted once, not by both triangles.
  const std::uint32_t indices[6] = {0, 1, 2, 2, 1, 3};
  MaterialView view;
  RasterDraw draw;
  draw.vertices = square;
  draw.indices = indices;
  draw.fragment = &White;
  draw.material = &view;
  draw.colorWrite = false;
  draw.stencil.pass = StencilOp::IncrementSaturate;
  Rasterizer::Draw(target, std::span<const RasterDraw>(&draw, 1));
  // Rows count upwards: row 2 is the square's top edge, column 0 its left edge.
  const std::vector<std::uint8_t> expected = {
      0, 0, 0, 0,  // row 0: on the bottom edge
      1, 1, 0, 0,  // row 1
      1, 1, 0, 0,  // row 2: on the top edge
      0, 0, 0, 0,
  };
  EXPECT_EQ(stencil, expected);
}

TEST_F(RasterizerTest, TilesOnTheWorkersDrawTheSamePixelsAsOnePass) {
  Workers::SetMode(WorkerMode::Threaded);
  constexpr int kSide = 256;  // at the size where bands start
  ASSERT_GE(kSide * kSide, Rasterizer::kParallelPixels);
  Texture2D texture(5, 3);
  Lcg random{11};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      // Braced initialisers are evaluated left to right, so the calls to Next have a fixed order,
      // which function arguments would not guarantee.
      texture.SetPixel(x, y, {random.Next(), random.Next(), random.Next(), random.Next()});
    }
  }
  MaterialView view;
  view.SetCount(1);
  view.slot(0).texture = texture.pixels();
  // The wrap mode changes after view took its pixels and before repeated takes them; the draws
  // below alternate between the two.
  texture.SetWrapMode(TextureWrapMode::Repeat);
  MaterialView repeated;
  repeated.SetCount(1);
  repeated.slot(0).texture = texture.pixels();

  std::vector<RasterVertex> vertices;
  std::vector<std::uint32_t> indices;
  for (int i = 0; i < 300; ++i) {
    // Small triangles scattered over the target and past its edges, many across band borders.
    const float cx = random.Next() * 300 - 20;
    // Centres range from -20 to 280 and corners lie up to 30 further out, on a target of 256.
    const float cy = random.Next() * 300 - 20;
    for (int k = 0; k < 3; ++k) {
      vertices.push_back({{cx + random.Next() * 60 - 30, cy + random.Next() * 60 - 30},
                          {random.Next() * 3 - 1, random.Next() * 3 - 1},
                          {random.Next(), random.Next(), random.Next(), random.Next()}});
      // The size is read before the push, giving 0, 1, 2 and so on: triangles share no vertices.
      indices.push_back(static_cast<std::uint32_t>(indices.size()));
    }
  }
  std::vector<RasterDraw> draws;
  const BlendMode modes[] = {BlendMode::Alpha, BlendMode::Additive, BlendMode::Multiply,
                             BlendMode::Premultiplied, BlendMode::Opaque};
  for (int d = 0; d < 30; ++d) {
    RasterDraw& draw = draws.emplace_back();
    draw.vertices = vertices;
    // Each draw takes ten triangles, 30 indices: draw 2 has indices 60 to 89. The 30 draws use up
    // all 900.
    draw.indices =
        std::span<const std::uint32_t>(indices).subspan(static_cast<std::size_t>(d) * 30, 30);
    draw.fragment = &Textured;
    draw.material = d % 2 == 0 ? &view : &repeated;
    draw.blend = modes[d % 5];
    if (d % 7 == 3) draw.stencil.pass = StencilOp::IncrementSaturate;
    // These draws pass only where the stencil holds exactly 1, so their pixels depend on which
    // counting draws came earlier. Bands that changed the order of draws would show up here.
    if (d % 7 == 5) {
      draw.stencil.compare = CompareFunction::Equal;
      draw.stencil.reference = 1;
    }
  }
  const auto paint = [&](bool parallel) {
    // Starts from a colour other than zero, so that multiplying and mixing with the target have
    // something to work on.
    std::vector<std::uint8_t> color(kSide * kSide * 4, 40);
    std::vector<std::uint8_t> stencil(kSide * kSide, 0);
    RasterTarget target{color.data(), stencil.data(), kSide, kSide, TextureFormat::ARGB32};
    Rasterizer::Draw(target, draws, parallel);
    // The stencil is appended to the colour, so one comparison covers both buffers.
    color.insert(color.end(), stencil.begin(), stencil.end());
    return color;
  };
  const std::vector<std::uint8_t> single = paint(false);
  const std::vector<std::uint8_t> tiled = paint(true);
  EXPECT_TRUE(single == tiled);
  EXPECT_NE(single, std::vector<std::uint8_t>(single.size(), 40)) << "something was drawn";
  Workers::SetMode(WorkerMode::Inline);
}

TEST_F(RasterizerTest, BlendModes) {
  const Color src(0.8f, 0.4f, 0.2f, 0.5f);
  const Color dst(0.2f, 0.6f, 1.0f, 0.5f);
  struct Case {
    BlendMode mode;
    Color expected;
  };
  // Worked for red: Alpha gives 0.8 * 0.5 + 0.2 * 0.5 = 0.5, Premultiplied 0.8 + 0.2 * 0.5 = 0.9,
  // Additive 0.8 * 0.5 + 0.2 = 0.6 and Multiply 0.8 * 0.2 = 0.16. Additive blue comes to 1.1,
  // because Blend does not clamp its result.
  const Case cases[] = {
      {BlendMode::Alpha, {0.5f, 0.5f, 0.6f, 0.75f}},
      {BlendMode::Premultiplied, {0.9f, 0.7f, 0.7f, 0.75f}},
      {BlendMode::Additive, {0.6f, 0.8f, 1.1f, 1.0f}},
      {BlendMode::Multiply, {0.16f, 0.24f, 0.2f, 0.25f}},
      {BlendMode::Opaque, src},
  };
  for (const Case& c : cases) {
    const Color out = Rasterizer::Blend(c.mode, src, dst);
    EXPECT_NEAR(out.r, c.expected.r, 1e-6f) << static_cast<int>(c.mode);
    EXPECT_NEAR(out.g, c.expected.g, 1e-6f) << static_cast<int>(c.mode);
    EXPECT_NEAR(out.b, c.expected.b, 1e-6f) << static_cast<int>(c.mode);
    EXPECT_NEAR(out.a, c.expected.a, 1e-6f) << static_cast<int>(c.mode);
  }
}

}  // namespace
}  // namespace engine::test
