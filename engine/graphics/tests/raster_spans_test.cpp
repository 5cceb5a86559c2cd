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
#include "engine/runtime/workers.h"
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

void FillRandomly(Texture2D& texture, Lcg& random) {
  for (int y = 0; y < texture.height(); ++y) {
    for (int x = 0; x < texture.width(); ++x) {
      texture.SetPixel(x, y, {random.Next(), random.Next(), random.Next(), random.Next()});
    }
  }
}

// The program of an engine kind's shader.
FragmentProgram ProgramOf(FragmentKind kind) {
  const std::string_view shader = kind == FragmentKind::TextureTimesColor ? BuiltinShaders::kSprite
                                  : kind == FragmentKind::Texture         ? BuiltinShaders::kUnlit
                                                                  : BuiltinShaders::kUnlitColor;
  return Shader::Find(shader)->fragment;
}

// The texture, with this filter and wrap mode, under a material colour.
MaterialView TintedView(Texture2D& texture, FilterMode filter, TextureWrapMode wrap) {
  texture.SetFilterMode(filter);
  texture.SetWrapMode(wrap);
  MaterialView view;
  view.SetCount(2);
  view.slot(BuiltinShaders::kMainTex).texture = texture.pixels();
  view.slot(BuiltinShaders::kColor).value = Vec4(0.9f, 0.8f, 1.0f, 0.7f);
  return view;
}

// A draw of the program of `programKind`, shaded as `kind` (Program: by calling it per pixel).
RasterDraw DrawOf(std::span<const RasterVertex> vertices, std::span<const std::uint32_t> indices,
                  FragmentKind programKind, FragmentKind kind, const MaterialView& view,
                  BlendMode blend) {
  RasterDraw draw;
  draw.vertices = vertices;
  draw.indices = indices;
  draw.fragment = ProgramOf(programKind);
  draw.kind = kind;
  draw.material = &view;
  draw.blend = blend;
  return draw;
}

// `draw` made over a patterned target of `width` x `height`: the target's bytes afterwards.
std::vector<std::uint8_t> DrawOverPattern(int width, int height, TextureFormat format,
                                          const RasterDraw& draw, bool parallel) {
  std::vector<std::uint8_t> color(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < color.size(); ++i) {
    color[i] = static_cast<std::uint8_t>(i * 13 + i / 7);
  }
  RasterTarget target{color.data(), nullptr, width, height, format};
  Rasterizer::Draw(target, std::span<const RasterDraw>(&draw, 1), parallel);
  return color;
}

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
  FillRandomly(texture, random);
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
    const MaterialView view = TintedView(texture, c.filter, c.wrap);
    // Tints in [0, 1] go in fixed point where they can; a brighter one stays in float.
    for (const Color tint :
         {Color::white, Color(0.5f, 1.0f, 0.25f, 0.6f), Color(1.5f, 0.5f, 1.0f, 0.8f)}) {
      Lcg places{11};
      std::vector<RasterVertex> vertices;
      std::vector<std::uint32_t> indices;
      Quads(places, kSide, vertices, indices, tint);
      const auto paint = [&](FragmentKind kind) {
        return DrawOverPattern(kWidth, kHeight, c.target,
                               DrawOf(vertices, indices, c.kind, kind, view, c.blend), false);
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

// Sprites drawn as rectangles: one to one at places off the grid, across band borders, the
// target's and the texture's edges, upright and flipped. On the workers they give the very
// pixels of one pass, and those lie within a unit of the programs' pixels.
TEST_F(RasterSpansTest, SpriteRectanglesDrawTheSameInBandsAndWithinAUnitOfTheirPrograms) {
  constexpr int kTarget = 256;  // large enough to be drawn in bands
  ASSERT_GE(kTarget * kTarget, Rasterizer::kParallelPixels);
  constexpr int kSide = 16;
  Lcg random{7};
  Texture2D texture(kSide, kSide);
  FillRandomly(texture, random);
  std::vector<RasterVertex> vertices;
  std::vector<std::uint32_t> indices;
  const auto quad = [&](Vec2 at, bool flipX, bool flipY, Color tint) {
    const float u0 = flipX ? 1.0f : 0.0f;
    const float v0 = flipY ? 1.0f : 0.0f;
    const auto first = static_cast<std::uint32_t>(vertices.size());
    const float side = static_cast<float>(kSide);
    vertices.push_back({at, {u0, v0}, tint});
    vertices.push_back({{at.x + side, at.y}, {1.0f - u0, v0}, tint});
    vertices.push_back({{at.x, at.y + side}, {u0, 1.0f - v0}, tint});
    vertices.push_back({{at.x + side, at.y + side}, {1.0f - u0, 1.0f - v0}, tint});
    indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 1, first + 3});
  };
  struct SpriteCase {
    FragmentKind kind;
    BlendMode blend;
    FilterMode filter;
    TextureWrapMode wrap;
  };
  const SpriteCase cases[] = {
      {FragmentKind::TextureTimesColor, BlendMode::Alpha, FilterMode::Bilinear,
       TextureWrapMode::Clamp},
      {FragmentKind::TextureTimesColor, BlendMode::Alpha, FilterMode::Point,
       TextureWrapMode::Repeat},
      {FragmentKind::Texture, BlendMode::Opaque, FilterMode::Bilinear, TextureWrapMode::Repeat},
      {FragmentKind::Texture, BlendMode::Opaque, FilterMode::Point, TextureWrapMode::Clamp},
      {FragmentKind::MaterialColor, BlendMode::Alpha, FilterMode::Bilinear, TextureWrapMode::Clamp},
  };
  Workers::SetMode(WorkerMode::Threaded);
  for (const SpriteCase& c : cases) {
    const MaterialView view = TintedView(texture, c.filter, c.wrap);
    for (const Color tint : {Color::white, Color(0.5f, 1.0f, 0.25f, 0.6f)}) {
      vertices.clear();
      indices.clear();
      Lcg places{5};
      for (int i = 0; i < 60; ++i) {
        const Vec2 at{places.Next() * (kTarget + 24) - 24, places.Next() * (kTarget + 24) - 24};
        const bool onGrid = i % 4 == 0;
        quad(onGrid ? Vec2{std::floor(at.x), std::floor(at.y)} : at, i % 3 == 1, i % 5 == 2, tint);
      }
      const auto paint = [&](FragmentKind kind, bool parallel) {
        return DrawOverPattern(kTarget, kTarget, TextureFormat::RGBA32,
                               DrawOf(vertices, indices, c.kind, kind, view, c.blend), parallel);
      };
      const std::string name = "kind " + std::to_string(static_cast<int>(c.kind)) + ", filter " +
                               std::to_string(static_cast<int>(c.filter)) + ", tint alpha " +
                               std::to_string(tint.a);
      const std::vector<std::uint8_t> reference = paint(FragmentKind::Program, false);
      const std::vector<std::uint8_t> single = paint(c.kind, false);
      EXPECT_TRUE(paint(c.kind, true) == single) << name;
      int worst = 0;
      for (std::size_t i = 0; i < reference.size(); ++i) {
        worst = std::max(worst, std::abs(static_cast<int>(reference[i]) - single[i]));
      }
      EXPECT_LE(worst, 1) << name;
    }
  }
  Workers::SetMode(WorkerMode::Inline);
}

}  // namespace
}  // namespace engine::test
