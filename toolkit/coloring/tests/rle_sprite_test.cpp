/*
 * Gives small line-art files to an RLESprite and checks the sprite it builds, what its
 * SpriteRenderer shows and how many textures and sprites stay alive. The component decodes the
 * file when it is set, makes a texture and a sprite, and owns both until the next file or its own
 * destruction. Outside the editor, replaced objects go only at a phase boundary, so the tests call
 * Step before counting them.
 */
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/destroy.h"
#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/platform/application.h"
#include "engine/testing/test_engine.h"
#include "line_art_bytes.h"
#include "toolkit/coloring/rle_compression/rle_sprite.h"

namespace Zarn::Game::Coloring::Core::RLECompression {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Core::testing::LineArtFile;
using engine::ObjectStore;

// 2 x 1, DownSample 2: a half-transparent red pixel, then a clear one (RLE64 runs 00 and 40).
Bytes TwoPixels(std::int32_t downSample = 2) {
  return LineArtFile(2, downSample, 2, 1, {0x7F00007Fu, 0x00000000u}, 2, {0x00, 0x40});
}

class RLESpriteTest : public engine::testing::TestEngine {
 protected:
  // An object with a sprite renderer and an RLESprite, awake, then given `file`.
  RLESprite& Make(std::optional<Bytes> file, bool replaceWhite = false) {
    // The renderer is added before the RLESprite, so it is already on the object when the
    // component shows a picture.
    engine::SceneObject& object = engine::SceneObject::Create("picture");
    renderer = &object.AddComponent<engine::SpriteRenderer>();
    RLESprite& sprite = object.AddComponent<RLESprite>();
    // The flag is set before the file, so the first texture is already built with it.
    sprite.SetReplaceWhiteColor(replaceWhite);
    if (file) sprite.SetRLETexture(std::move(file));
    return sprite;
  }

  // Points to the renderer of the latest Make call; the scene object owns it.
  engine::SpriteRenderer* renderer = nullptr;
};

TEST_F(RLESpriteTest, ShowsThePictureAtItsStoredScale) {
  RLESprite& rle = Make(TwoPixels());
  ASSERT_NE(rle.Sprite(), nullptr);
  EXPECT_EQ(renderer->sprite(), rle.Sprite());
  EXPECT_EQ(rle.Sprite()->pixelsPerUnit(), 50.0f) << "100 / DownSample";
  EXPECT_EQ(rle.Sprite()->rect(), engine::Rect(0, 0, 2, 1));
  EXPECT_EQ(rle.Sprite()->pivot(), engine::Vec2(1.0f, 0.5f)) << "the middle, in pixels";
  EXPECT_EQ(rle.Sprite()->meshType(), engine::SpriteMeshType::Tight);
  const engine::Texture2D& texture = *rle.Sprite()->texture();
  EXPECT_EQ(texture.GetPixels32()[0], engine::Color32(127, 0, 0, 127));
  // Exactly one of each may remain, so a temporary texture left over from decoding would fail
  // here.
  EXPECT_EQ(ObjectStore::LiveCount<engine::Texture2D>(), 1u);
  EXPECT_EQ(ObjectStore::LiveCount<engine::Sprite>(), 1u);
}

TEST_F(RLESpriteTest, ReplaceWhiteKeepsEachColoursAlpha) {
  const RLESprite& rle = Make(TwoPixels(), true);
  // Only red, green and blue turn to 255; alpha stays at 127, so soft edges survive.
  EXPECT_EQ(rle.Sprite()->texture()->GetPixels32()[0], engine::Color32(255, 255, 255, 127));
}

TEST_F(RLESpriteTest, WithoutAPictureNothingIsMade) {
  const RLESprite& rle = Make(std::nullopt);
  EXPECT_EQ(rle.Sprite(), nullptr);
  EXPECT_EQ(renderer->sprite(), nullptr);
  EXPECT_EQ(ObjectStore::LiveCount<engine::Texture2D>(), 0u);
}

TEST_F(RLESpriteTest, DamagedFilesAreLoggedAndShowNothing) {
  Bytes cut = TwoPixels();
  // Dropping the last byte leaves a run count of two with a single run behind it.
  cut.pop_back();
  // The files fail for different reasons: a DownSample of zero or less, cut run data, and a
  // picture of 0 x 0 pixels.
  const Bytes cases[] = {TwoPixels(0), TwoPixels(-3), cut, LineArtFile(2, 1, 0, 0, {}, 0, {})};
  for (const Bytes& file : cases) {
    // Cleared for each file, so an error logged for an earlier one cannot satisfy the check.
    logs().Clear();
    const RLESprite& rle = Make(file);
    EXPECT_EQ(rle.Sprite(), nullptr);
    EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "the line-art picture cannot be shown"));
  }
  // Destruction may be deferred, so the counts are taken after a step; a failed load must leave no
  // half-made objects.
  Step();
  EXPECT_EQ(ObjectStore::LiveCount<engine::Texture2D>(), 0u);
  EXPECT_EQ(ObjectStore::LiveCount<engine::Sprite>(), 0u);
}

TEST_F(RLESpriteTest, ReloadsAndDestructionDestroyWhatItMade) {
  RLESprite& rle = Make(TwoPixels());
  // The Ref does not keep the texture alive; it turns false once the texture is destroyed.
  const engine::Ref<engine::Texture2D> first = rle.Sprite()->texture();
  // DownSample 1 gives 100 / 1 pixels per unit, which shows that the new file is in use.
  rle.SetRLETexture(TwoPixels(1));
  EXPECT_EQ(rle.Sprite()->pixelsPerUnit(), 100.0f);
  Step();
  EXPECT_FALSE(first) << "the previous texture went at the phase boundary";
  EXPECT_EQ(ObjectStore::LiveCount<engine::Texture2D>(), 1u);

  rle.ClearSprite();
  EXPECT_EQ(renderer->sprite(), nullptr);
  EXPECT_NE(rle.Sprite(), nullptr) << "cleared, not destroyed";

  // Setting no file drops the sprite at once, but its texture lives on until the next step.
  rle.SetRLETexture(std::nullopt);
  EXPECT_EQ(rle.Sprite(), nullptr);
  Step();
  EXPECT_EQ(ObjectStore::LiveCount<engine::Texture2D>(), 0u);

  // A picture is loaded again so that destroying the object has something to clean up.
  rle.SetRLETexture(TwoPixels());
  engine::Destroy(rle.sceneObject());
  Step();
  EXPECT_EQ(ObjectStore::LiveCount<engine::Texture2D>(), 0u);
  EXPECT_EQ(ObjectStore::LiveCount<engine::Sprite>(), 0u);
}

TEST_F(RLESpriteTest, InTheEditorReloadsDestroyAtOnce) {
  // Switched on before the reload, because the mode decides whether the old texture is destroyed
  // at once or deferred. No Step follows, so a deferred destruction would leave two textures.
  engine::Application::SetInEditorMode(true);
  RLESprite& rle = Make(TwoPixels());
  rle.SetRLETexture(TwoPixels(1));
  EXPECT_EQ(ObjectStore::LiveCount<engine::Texture2D>(), 1u) << "before any phase boundary";
}

}  // namespace
}  // namespace Zarn::Game::Coloring::Core::RLECompression
