// The rasterizer's own shading of the engine's fragment kinds (whole rows, unit rows, row copies,
// rectangles drawn as one) against the same draws made with the kinds' fragment programs called
// for every pixel: within one unit of a byte per channel, over filters, wrap modes, targets,
// blends, scales and places on and off the pixel grid.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/graphics/rasterizer.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/texture2d.h"
#include "engine/testing/test_engine.h"

namespace engine::test {
namespace {

using RasterSpansTest = engine::testing::TestEngine;

constexpr int kWidth = 96;
constexpr int kHeight = 80;

struct Lcg {
  std::uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
};

// Quads of a texture (corners a, b, c, d as a sprite gives them) at every kind of place: one
// texel to a pixel on and off the grid, past the target's edges, over the texture's edges,
// scaled, rotated, and one with a texture coordinate range past [0, 1].
void Quads(Lcg& random, int side, std::vector<RasterVertex>& vertices,
           std::vector<std::uint32_t>& indices, Color tint) {
  const auto quad = [&](Vec2 at, Vec2 size, float angle, Vec2 uv0, Vec2 uv1) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const Vec2 corners[4] = {{0, 0}, {size.x, 0}, {0, size.y}, {size.x, size.y}};
    const Vec2 uvs[4] = {uv0, {uv1.x, uv0.y}, {uv0.x, uv1.y}, uv1};
    const auto first = static_cast<std::uint32_t>(vertices.size());
    for (int k = 0; k < 4; ++k) {
      const Vec2 p = corners[k];
      vertices.push_back({{at.x + p.x * c - p.y * s, at.y + p.x * s + p.y * c}, uvs[k], tint});
    }
    indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 1, first + 3});
  };
  const float texels = static_cast<float>(side);
  for (int i = 0; i < 12; ++i) {
    const Vec2 at{random.Next() * (kWidth + 20) - 20, random.Next() * (kHeight + 20) - 20};
    const bool onGrid = i % 3 == 0;
    const Vec2 place = onGrid ? Vec2{std::floor(at.x), std::floor(at.y)} : at;
    quad(place, {texels, texels}, 0.0f, {0, 0}, {1, 1});  // the whole texture, one to one
    // Part of the texture, one to one, away from its edges.
    quad(place + Vec2{5, 3}, {texels / 2, texels / 2}, 0.0f, {0.25f, 0.25f}, {0.75f, 0.75f});
  }
  quad({7.3f, 9.6f}, {texels * 1.7f, texels * 0.6f}, 0.0f, {0, 0}, {1, 1});  // scaled
  quad({40.2f, 5.1f}, {texels, texels}, 0.5f, {0, 0}, {1, 1});               // rotated
  quad({3.5f, 40.5f}, {texels * 2, texels}, 0.0f, {-0.5f, 0}, {1.5f, 1});    // past [0, 1]
}

struct Case {
  FragmentKind kind;
  BlendMode blend;
  FilterMode filter;
  TextureWrapMode wrap;
  TextureFormat target;
};

std::string Name(const Case& c) {
  return "kind " + std::to_string(static_cast<int>(c.kind)) + ", blend " +
         std::to_string(static_cast<int>(c.blend)) + ", filter " +
         std::to_string(static_cast<int>(c.filter)) + ", wrap " +
         std::to_string(static_cast<int>(c.wrap)) + ", target " +
         std::to_string(static_cast<int>(c.target));
}

TEST_F(RasterSpansTest, TheEngineKindsDrawWithinAUnitOfTheirPrograms) {
  const Shader& sprite = *Shader::Find(BuiltinShaders::kSprite);
  const Shader& unlit = *Shader::Find(BuiltinShaders::kUnlit);
  const Shader& unlitColor = *Shader::Find(BuiltinShaders::kUnlitColor);
  ASSERT_EQ(sprite.kind, FragmentKind::TextureTimesColor);
  ASSERT_EQ(unlit.kind, FragmentKind::Texture);
  ASSERT_EQ(unlitColor.kind, FragmentKind::MaterialColor);

  constexpr int kSide = 16;
  Lcg random{3};
  Texture2D texture(kSide, kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      texture.SetPixel(x, y, {random.Next(), random.Next(), random.Next(), random.Next()});
    }
  }
  std::vector<Case> cases;
  for (const FragmentKind kind :
       {FragmentKind::TextureTimesColor, FragmentKind::Texture, FragmentKind::MaterialColor}) {
    for (const BlendMode blend : {BlendMode::Alpha, BlendMode::Opaque, BlendMode::Additive}) {
      for (const FilterMode filter : {FilterMode::Bilinear, FilterMode::Point}) {
        for (const TextureWrapMode wrap : {TextureWrapMode::Clamp, TextureWrapMode::Repeat}) {
          for (const TextureFormat target : {TextureFormat::RGBA32, TextureFormat::RGB24}) {
            cases.push_back({kind, blend, filter, wrap, target});
          }
        }
      }
    }
  }
  for (const Case& c : cases) {
    texture.SetFilterMode(c.filter);
    texture.SetWrapMode(c.wrap);
    MaterialView view;
    view.SetCount(2);
    view.slot(BuiltinShaders::kMainTex).texture = texture.pixels();
    view.slot(BuiltinShaders::kColor).value = Vec4(0.9f, 0.8f, 1.0f, 0.7f);
    // Tints in [0, 1] go in fixed point where they can; a brighter one stays in float.
    for (const Color tint :
         {Color::white, Color(0.5f, 1.0f, 0.25f, 0.6f), Color(1.5f, 0.5f, 1.0f, 0.8f)}) {
      Lcg places{11};
      std::vector<RasterVertex> vertices;
      std::vector<std::uint32_t> indices;
      Quads(places, kSide, vertices, indices, tint);
      const FragmentProgram program = c.kind == FragmentKind::TextureTimesColor ? sprite.fragment
                                      : c.kind == FragmentKind::Texture         ? unlit.fragment
                                                                        : unlitColor.fragment;
      const auto paint = [&](FragmentKind kind) {
        std::vector<std::uint8_t> color(kWidth * kHeight * 4);
        for (std::size_t i = 0; i < color.size(); ++i) {
          color[i] = static_cast<std::uint8_t>(i * 13 + i / 7);
        }
        RasterTarget target{color.data(), nullptr, kWidth, kHeight, c.target};
        RasterDraw draw;
        draw.vertices = vertices;
        draw.indices = indices;
        draw.fragment = program;
        draw.kind = kind;
        draw.material = &view;
        draw.blend = c.blend;
        Rasterizer::Draw(target, std::span<const RasterDraw>(&draw, 1), false);
        return color;
      };
      const std::vector<std::uint8_t> reference = paint(FragmentKind::Program);
      const std::vector<std::uint8_t> shaded = paint(c.kind);
      int worst = 0;
      std::size_t where = 0;
      for (std::size_t i = 0; i < reference.size(); ++i) {
        const int difference = std::abs(static_cast<int>(reference[i]) - shaded[i]);
        if (difference > worst) worst = difference, where = i;
      }
      EXPECT_LE(worst, 1) << Name(c) << ", tint alpha " << tint.a << ": pixel "
                          << where / 4 % kWidth << ", " << where / 4 / kWidth << " channel "
                          << where % 4;
    }
  }
}

}  // namespace
}  // namespace engine::test
