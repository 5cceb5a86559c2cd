/*
 * Draws a small coloring picture through a real camera and palette shader, taps it and reads the
 * resulting pixels back. The sprite's texture holds area numbers, and the shader looks up their
 * colours in a palette texture, so revealing an area only changes one palette entry. A tap goes
 * from target pixels through the main camera to a point on the sprite, then to an area, whose
 * alpha becomes 255. The fixture builds camera, picture and material first; Make then wakes the
 * component with all of them in place.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "coloring_test_engine.h"
#include "engine/core/destroy.h"
#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/material.h"
#include "engine/graphics/render_texture.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/sprite_renderer.h"
#include "toolkit/coloring/sprites/coloring_shaders.h"
#include "toolkit/coloring/sprites/zarn_coloring_sprite.h"

namespace Zarn::Fx::Sprites::Coloring {
namespace {

using engine::Color;
using engine::Color32;
using engine::ObjectStore;

// A 16 x 16 picture filling a 16 x 16 target pixel for pixel: area 1 (red) on the left half,
// area 2 (blue) on the right half, and area 0 (white, always shown) in the bottom row.
class ZarnColoringSpriteTest : public Game::Coloring::testing::ColoringTestEngine {
 protected:
  static constexpr int kSize = 16;

  void SetUp() override {
    ColoringTestEngine::SetUp();
    target = &ObjectStore::Create<engine::RenderTexture>(kSize, kSize, 24);
    engine::SceneObject& eye = engine::SceneObject::Create("camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition({0, 0, -10});
    camera = &eye.AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    // The orthographic size is half the view height in world units. At 100 pixels per unit, 16
    // pixels are 0.16 units, so the size is 0.08 and one picture pixel covers one target pixel.
    camera->SetOrthographicSize(kSize / 100.0f / 2.0f);
    camera->SetTargetTexture(target);
    // A hidden area lets the background through, so black in a drawn pixel means hidden.
    camera->SetBackgroundColor(Color::black);

    coloring = &ObjectStore::Create<ZarnColoring>();
    std::vector<std::int32_t> pixels(kSize * kSize);
    // Starting at row 1 leaves the bottom row at zero, which makes it area 0.
    for (int y = 1; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x)
        pixels[static_cast<std::size_t>(y * kSize + x)] = x < 8 ? 1 : 2;
    }
    const Color colors[] = {Color::white, Color::red, Color::blue};
    coloring->SetImage(kSize, kSize, pixels, colors);
    material = &ObjectStore::Create<engine::Material>(
        *engine::Shader::Find(ColoringShaders::kPaletteSprite));
  }

  ZarnColoringSprite& Make() {
    engine::SceneObject& object = engine::SceneObject::Create("coloring");
    // The object stays inactive until renderer, material and coloring are set, so the component
    // finds them all when activation wakes it.
    object.SetActive(false);
    renderer = &object.AddComponent<engine::SpriteRenderer>();
    renderer->SetSharedMaterial(material);
    ZarnColoringSprite& sprite = object.AddComponent<ZarnColoringSprite>();
    sprite.SetColoring(coloring);
    object.SetActive(true);
    return sprite;
  }

  Color32 Drawn(int x, int y) {
    // Renders afresh on each call, so a palette change made just before is visible in the pixel
    // read.
    camera->Render();
    return Color32(target->GetPixel(x, y));
  }
  // A tap on the middle of target pixel (x, y).
  static engine::PointerEvent TapAt(int x, int y) {
    engine::PointerEvent event;
    event.position = {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
    return event;
  }

  engine::RenderTexture* target = nullptr;
  engine::Camera* camera = nullptr;
  ZarnColoring* coloring = nullptr;
  engine::Material* material = nullptr;
  // Set by Make, so it stays null in tests that build their own object.
  engine::SpriteRenderer* renderer = nullptr;
};

constexpr Color32 kBlack(0, 0, 0, 255);
constexpr Color32 kWhite(255, 255, 255, 255);
constexpr Color32 kRed(255, 0, 0, 255);
constexpr Color32 kBlue(0, 0, 255, 255);

TEST_F(ZarnColoringSpriteTest, StartsWithEveryAreaHiddenAndRevealsTappedAreasForGood) {
  ZarnColoringSprite& sprite = Make();
  ASSERT_TRUE(sprite.palette().has_value());
  // The palette reaches the shader through the shared material, not through the sprite.
  EXPECT_EQ(material->GetTexture("_Palette"), sprite.palette()->texture());
  EXPECT_EQ(renderer->sprite()->texture()->format(), engine::TextureFormat::Alpha8);
  EXPECT_EQ(Drawn(4, 8), kBlack) << "area 1 hidden";
  EXPECT_EQ(Drawn(12, 8), kBlack) << "area 2 hidden";
  EXPECT_EQ(Drawn(4, 0), kWhite) << "area 0 keeps its alpha";

  sprite.OnPointerClick(TapAt(4, 8));
  EXPECT_EQ(Drawn(4, 8), kRed);
  // The far corner of area 1, last column and top row, shows that the tap revealed more than the
  // pixel it hit.
  EXPECT_EQ(Drawn(7, 15), kRed) << "the whole area";
  EXPECT_EQ(Drawn(12, 8), kBlack);
  EXPECT_FALSE(sprite.palette()->IsFull());

  sprite.OnPointerClick(TapAt(3, 0));  // area 0: nothing happens
  sprite.OnPointerClick(TapAt(4, 9));  // again: stays revealed
  EXPECT_EQ(Drawn(4, 8), kRed);
  sprite.OnPointerClick(TapAt(12, 3));
  EXPECT_EQ(Drawn(12, 8), kBlue);
  EXPECT_TRUE(sprite.palette()->IsFull());
}

TEST_F(ZarnColoringSpriteTest, TapsNeedTheMainCameraAndJustLeftOfThePictureReadTheEdgePixel) {
  ZarnColoringSprite& sprite = Make();
  // 0.04 units are 4 pixels at 100 pixels per unit.
  sprite.transform().SetPosition({0.04f, 0, 0});  // its left edge at target x = 4
  camera->sceneObject().SetTag("Untagged");
  sprite.OnPointerClick(TapAt(6, 8));
  EXPECT_EQ(sprite.palette()->colors()[1].a, 0) << "no main camera";
  camera->sceneObject().SetTag("MainCamera");

  // The tap is at x = 20.5, which is 16.5 pixels from the picture's left edge. That truncates to
  // 16, one past the last column.
  sprite.OnPointerClick(TapAt(20, 8));
  EXPECT_EQ(sprite.palette()->colors()[2].a, 0) << "right of the picture (px is the width)";
  // 2.5 - 4 is -1.5; its absolute value truncates to pixel 1, which belongs to area 1.
  sprite.OnPointerClick(TapAt(2, 8));  // 1.5 pixels left of the left edge
  EXPECT_EQ(sprite.palette()->colors()[1].a, 255)
      << "just left of the picture: the absolute value reads pixel 1 by the left edge";
  EXPECT_FALSE(sprite.palette()->IsFull());
}

TEST_F(ZarnColoringSpriteTest, DestroyingTheComponentDestroysWhatTheColoringMade) {
  Make();
  EXPECT_EQ(ObjectStore::LiveCount<engine::Texture2D>(), 2u) << "palette and indexed textures";
  engine::Destroy(renderer->sceneObject());
  // Destruction is deferred, so the textures and sprites are gone only after the step.
  Step();
  EXPECT_EQ(ObjectStore::LiveCount<engine::Texture2D>(), 0u);
  EXPECT_EQ(ObjectStore::LiveCount<engine::Sprite>(), 0u);
}

TEST_F(ZarnColoringSpriteTest, PreviewShowsEveryAreaAndClearPreviewRemovesItAtOnce) {
  ZarnColoringSprite& sprite = Make();
  sprite.Preview();
  EXPECT_EQ(Drawn(4, 8), kRed);
  EXPECT_EQ(Drawn(12, 8), kBlue);
  sprite.ClearPreview();
  // No Step comes between ClearPreview and these checks, so the removal cannot be deferred. The
  // count of zero includes the textures made when the component woke.
  EXPECT_EQ(renderer->sprite(), nullptr);
  EXPECT_EQ(ObjectStore::LiveCount<engine::Texture2D>(), 0u);
  EXPECT_EQ(Drawn(4, 8), kBlack);
}

TEST_F(ZarnColoringSpriteTest, WithoutAPaletteTheShaderDrawsNothing) {
  engine::SceneObject& object = engine::SceneObject::Create("bare");
  engine::SpriteRenderer& bare = object.AddComponent<engine::SpriteRenderer>();
  bare.SetSharedMaterial(material);
  // Only the indexed sprite is made; no component has put a palette into the material, so the area
  // numbers have no colours to look up.
  bare.SetSprite(&coloring->CreateCreateIndexedSprite());
  EXPECT_EQ(Drawn(4, 8), kBlack);
}

}  // namespace
}  // namespace Zarn::Fx::Sprites::Coloring
